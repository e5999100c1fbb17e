// The readers of the animation description: the binary ".anm" form over a bounds-checked
// cursor, and the XML form element by element.
#include "render/animation_file.h"

#include "core/debug.h"
#include "fs/file.h"
#include "fs/xml.h"

#include <cstdlib>
#include <cstring>
#include <tinyxml.h>

namespace CV50 {

namespace {

// ---- binary form ----

// Smallest frame record: six integers, six transform floats, a name count and an anchor count
// (plus the alpha from version 2 on); smallest anchor: two integers and a name count.
constexpr size_t kAnmFrameBytes = 6 * 4 + 6 * 4 + 4 + 4;
constexpr size_t kAnmAnchorBytes = 3 * 4;

// Reads little-endian values and length-prefixed strings; every read that would run past the
// end fails and leaves the cursor failed.
class TAnmCursor {
public:
    TAnmCursor(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    bool Failed() const { return mFailed; }
    size_t Remaining() const { return mFailed ? 0 : mSize - mAt; }

    bool Tag(const char* tag)
    {
        if (Remaining() < 4 || std::memcmp(mData + mAt, tag, 4) != 0)
            return false;
        mAt += 4;
        return true;
    }
    int32_t Int()
    {
        uint32_t value = 0;
        if (Take(4))
            for (int i = 3; i >= 0; --i)
                value = (value << 8) | mData[mAt - 4 + size_t(i)];
        return int32_t(value);
    }
    float Float()
    {
        const uint32_t bits = uint32_t(Int());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A count of 0 or less is the empty string.
    str String()
    {
        const int32_t count = Int();
        if (count <= 0 || !Take(size_t(count)))
            return str();
        return str(reinterpret_cast<const char*>(mData + mAt - size_t(count)), (unsigned long)count);
    }
    // True when count records of at least recordBytes each can still follow.
    bool Fits(int32_t count, size_t recordBytes)
    {
        if (count > 0 && size_t(count) > Remaining() / recordBytes)
            mFailed = true;
        return !mFailed;
    }

private:
    bool Take(size_t bytes)
    {
        if (bytes > Remaining()) {
            mFailed = true;
            return false;
        }
        mAt += bytes;
        return true;
    }

    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
    bool mFailed = false;
};

bool AnmFail(const str& name, const char* what)
{
    qnWriteDbg(str::getFormatted("ERROR: Animation %s: %s", name, what));
    return false;
}

// ---- XML form ----

bool XmlHas(const TiXmlElement* element, const char* attribute)
{
    const char* value = element->Attribute(attribute);
    return value && *value;
}

str XmlText(const TiXmlElement* element, const char* attribute)
{
    const char* value = element->Attribute(attribute);
    return value ? str(value) : str();
}

int32_t XmlInt(const TiXmlElement* element, const char* attribute)
{
    return XmlText(element, attribute).to_int();
}

// Up to six numbers: each is read at the position, which then moves to the next space.
void XmlXform(const char* text, float xform[6])
{
    for (int i = 0; i < 6 && text; ++i) {
        xform[i] = std::strtof(text, nullptr);
        text = *text ? std::strchr(text + 1, ' ') : nullptr;
    }
}

T2dKeyFrame XmlKeyFrame(const TiXmlElement* element)
{
    T2dKeyFrame keyFrame;
    if (XmlHas(element, "frame")) {
        keyFrame.mKind = kKeyShowFrame;
        // Numbered from 1 in the file; wide arithmetic so the smallest integer cannot overflow.
        keyFrame.mFrame = int32_t(int64_t(XmlInt(element, "frame")) - 1);
    }
    keyFrame.mName = XmlText(element, "name");
    // The first action present wins over the others and over a shown frame.
    const struct {
        const char* attribute;
        EKeyFrameKind kind;
        bool resetsFrame;
    } actions[] = {{"jumpto", kKeyJump, true},
                   {"switchtotimeline", kKeySwitch, true},
                   {"lua", kKeyLua, false},
                   {"comment", kKeyComment, false}};
    for (const auto& action : actions) {
        if (!XmlHas(element, action.attribute))
            continue;
        keyFrame.mKind = action.kind;
        keyFrame.mArgument = XmlText(element, action.attribute);
        if (action.resetsFrame)
            keyFrame.mFrame = 0;
        break;
    }
    const str time = XmlText(element, "time");
    if (time.bytes() == 0)
        keyFrame.mTime = kKeyTimeDefault;
    else if (time == str("pause"))
        keyFrame.mTime = kKeyTimePause;
    else
        keyFrame.mTime = time.to_int();
    return keyFrame;
}

std::shared_ptr<TKeyFramedAnimation> XmlTimeline(const TiXmlElement* element)
{
    str name = XmlText(element, "name");
    if (name.bytes() == 0)
        name = str("main");
    auto timeline = std::make_shared<TKeyFramedAnimation>(name, uint32_t(XmlInt(element, "frametime")));
    for (const TiXmlElement* key = element->FirstChildElement("keyframe"); key;
         key = key->NextSiblingElement("keyframe"))
        timeline->AddKeyFrame(XmlKeyFrame(key));
    timeline->ProcessFrames();
    return timeline;
}

void XmlFrame(const TiXmlElement* element, const TAnimationFrame* previous, TAnimationFrame& frame)
{
    frame.mX = XmlInt(element, "x");
    frame.mY = XmlInt(element, "y");
    frame.mW = XmlInt(element, "w");
    frame.mH = XmlInt(element, "h");
    frame.mName = XmlText(element, "name");
    frame.mAlpha = XmlHas(element, "alpha") ? XmlText(element, "alpha").to_float() : 1.0f;
    if (element->Attribute("regx")) {
        frame.mRegX = XmlInt(element, "regx");
        frame.mRegY = XmlInt(element, "regy");
    } else if (previous) {
        frame.mRegX = previous->mRegX;
        frame.mRegY = previous->mRegY;
    }
    if (const char* xform = element->Attribute("xform"))
        XmlXform(xform, frame.mXform);
    else if (previous)
        std::memcpy(frame.mXform, previous->mXform, sizeof frame.mXform);
    for (const TiXmlElement* anchor = element->FirstChildElement("anchor"); anchor;
         anchor = anchor->NextSiblingElement("anchor"))
        frame.mAnchors.push_back({XmlText(anchor, "name"), XmlInt(anchor, "x"), XmlInt(anchor, "y")});
}

} // namespace

std::shared_ptr<TKeyFramedAnimation> qnDefaultTimeline(size_t frameCount)
{
    auto timeline = std::make_shared<TKeyFramedAnimation>(str("main"), 50);
    for (size_t i = 0; i < frameCount; ++i) {
        T2dKeyFrame keyFrame;
        keyFrame.mKind = kKeyShowFrame;
        keyFrame.mFrame = int32_t(i);
        keyFrame.mTime = kKeyTimeDefault;
        timeline->AddKeyFrame(keyFrame);
    }
    // Built from a file or not, a timeline reports the time its frames take.
    timeline->CalcDuration();
    return timeline;
}

bool qnParseAnimationAnm(const str& file, TAnimationDescription& into)
{
    TFile handle;
    if (!handle.Open(file, kFileRead))
        return AnmFail(file, "cannot be opened");
    const long size = handle.Size();
    std::vector<uint8_t> bytes(size_t(size > 0 ? size : 0));
    if (!bytes.empty() && handle.Read(bytes.data(), bytes.size()) != bytes.size())
        return AnmFail(file, "cannot be read");
    return qnParseAnimationAnmBytes(bytes.data(), bytes.size(), file, into);
}

bool qnParseAnimationAnmBytes(const uint8_t* data, size_t size, const str& name, TAnimationDescription& into)
{
    TAnmCursor in(data, size);
    TAnimationDescription read = into;

    if (!in.Tag("ANIM"))
        return AnmFail(name, "no \"ANIM\" chunk");
    in.Int(); // header word, unused
    const int32_t version = in.Int();
    read.mAnimationName = in.String();
    read.mSource = in.String();

    if (!in.Tag("IMGN"))
        return AnmFail(name, "no \"IMGN\" chunk");
    read.mImageRegX = in.Int();
    read.mImageRegY = in.Int();
    read.mImageWidth = in.Int();
    read.mImageHeight = in.Int();
    if (version == 1)
        for (int i = 0; i < 4; ++i)
            in.Float();
    read.mImageName = in.String();
    read.mMaskName = in.String();

    if (!in.Tag("FRMS"))
        return AnmFail(name, "no \"FRMS\" chunk");
    const bool hasAlpha = version >= 2;
    const int32_t count = in.Int();
    if (!in.Fits(count, kAnmFrameBytes + (hasAlpha ? 4 : 0)))
        return AnmFail(name, "the frame count is larger than the file");
    read.mFrames.assign(size_t(count > 0 ? count : 0), TAnimationFrame());
    for (TAnimationFrame& frame : read.mFrames) {
        frame.mRegX = in.Int();
        frame.mRegY = in.Int();
        frame.mX = in.Int();
        frame.mY = in.Int();
        frame.mW = in.Int();
        frame.mH = in.Int();
        if (hasAlpha)
            frame.mAlpha = in.Float();
        for (float& value : frame.mXform)
            value = in.Float();
        frame.mName = in.String();
        const int32_t anchors = in.Int();
        if (!in.Fits(anchors, kAnmAnchorBytes))
            return AnmFail(name, "an anchor count is larger than the file");
        frame.mAnchors.resize(size_t(anchors > 0 ? anchors : 0));
        for (TAnchorPoint& anchor : frame.mAnchors) {
            anchor.mX = in.Int();
            anchor.mY = in.Int();
            anchor.mName = in.String();
        }
        if (in.Failed())
            break;
    }
    if (in.Failed())
        return AnmFail(name, "a frame runs past the end of the file");

    // The script chunk is optional; without it the frames play in order.
    if (in.Tag("SCRP")) {
        read.mScript = in.String();
        if (in.Failed())
            return AnmFail(name, "the script runs past the end of the file");
    } else {
        read.mTimelines[str("main")] = qnDefaultTimeline(read.mFrames.size());
    }
    into = std::move(read);
    return true;
}

bool qnParseAnimationXml(const str& file, const str& assetName, bool readScript, TAnimationDescription& into)
{
    TXmlDocument document;
    document.LoadFile(file, TIXML_ENCODING_UTF8);
    return qnParseAnimationXmlRoot(document.RootElement(), assetName, readScript, into);
}

bool qnParseAnimationXmlRoot(TiXmlElement* root, const str& assetName, bool readScript,
                             TAnimationDescription& into)
{
    into.mTimelines.clear();
    if (!root) {
        qnWriteDbg(str::getFormatted("Animation %s does not contain a sequence node", assetName));
        return false;
    }
    into.mAnimationName = XmlText(root, "name");
    into.mSource = XmlText(root, "source");

    const TiXmlElement* image = root->FirstChildElement("img");
    if (!image) {
        qnWriteDbg(str::getFormatted("Animation %s does not contain an img node", assetName));
        return false;
    }
    into.mImageName = XmlText(image, "name");
    into.mMaskName = XmlText(image, "mask");
    if (image->Attribute("regx")) {
        into.mImageRegX = XmlInt(image, "regx");
        into.mImageRegY = XmlInt(image, "regy");
    }
    if (image->Attribute("w"))
        into.mImageWidth = XmlInt(image, "w");
    if (image->Attribute("h"))
        into.mImageHeight = XmlInt(image, "h");

    const TiXmlElement* frameList = root->FirstChildElement("framelist");
    if (!frameList) {
        qnWriteDbg(str::getFormatted("Animation %s does not contain a framelist node", assetName));
        return false;
    }
    size_t count = 0;
    for (const TiXmlElement* e = frameList->FirstChildElement("frame"); e; e = e->NextSiblingElement("frame"))
        ++count;
    if (count == 0) {
        qnWriteDbg(str::getFormatted("Animation %s does not contain any frames!", assetName));
        return false;
    }
    into.mFrames.assign(count, TAnimationFrame());
    const TiXmlElement* element = frameList->FirstChildElement("frame");
    for (size_t i = 0; i < count; ++i, element = element->NextSiblingElement("frame"))
        XmlFrame(element, i ? &into.mFrames[i - 1] : nullptr, into.mFrames[i]);

    for (const TiXmlElement* e = root->FirstChildElement("timeline"); e; e = e->NextSiblingElement("timeline")) {
        std::shared_ptr<TKeyFramedAnimation> timeline = XmlTimeline(e);
        into.mTimelines[timeline->GetName()] = std::move(timeline);
    }
    if (into.mTimelines.empty())
        into.mTimelines[str("main")] = qnDefaultTimeline(count);

    if (readScript)
        if (const TiXmlElement* script = root->FirstChildElement("script")) {
            into.mScript = XmlText(script, "luascript");
            if (into.mScript.bytes() == 0 && script->GetText())
                into.mScript = str(script->GetText());
        }
    return true;
}

} // namespace CV50
