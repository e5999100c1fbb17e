// The readers of the animation description: the binary ".anm" form over a bounds-checked
// cursor, and the XML form element by element.
#include "render/animation_file.h"

#include "fs/file.h"
#include "fs/ranged_number.h"
#include "fs/xml.h"

#include <cstring>
#include <tinyxml.h>

namespace CV50 {

namespace {

using rangedNumber::eOutOfRange;
using rangedNumber::sRange;

// What the numbers of an animation file mean: a value beyond its range is one "ERROR: " line and
// the nearer end (or, for a key frame's frame and time, as if it were not written).
constexpr sRange kSheetPixels{0, 65536};        // a frame's rectangle in the sheet, the sheet's size
constexpr sRange kPixelOffset{-100000, 100000}; // registration points and anchors
constexpr sRange kTransform{-10000000, 10000000}; // a frame's transform (a = -10000000: none)
constexpr sRange kOpacity{0, 1};                // a frame's alpha
constexpr sRange kFrameNumber{1, 1000000};      // a key frame's frame, counted from 1
constexpr sRange kMilliseconds{0, 3600000};     // a key frame's time and a timeline's frame time

// Why a description gives no animation, for its caller to name; false.
bool Refused(str& fault, const char* what)
{
    fault = str(what);
    return false;
}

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

// A binary file's number within its range, or the nearer end (one line naming the file and the
// field); a float that is no finite number reads as the fallback.
template <class T>
T Held(T value, const sRange& range, const str& file, const char* field, T fallback = T())
{
    double held = double(value);
    return rangedNumber::Hold(held, range, rangedNumber::TPlace(file, field), eOutOfRange::kClamp) ? T(held) : fallback;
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

// A whole number attribute within its range (clamped); absent, the fallback.
int32_t XmlInt(const TiXmlElement* element, const char* attribute, const sRange& range, int32_t fallback = 0)
{
    return rangedNumber::Int(element, attribute, range, fallback, eOutOfRange::kClamp);
}

// Up to six numbers, each within kTransform: a text with fewer fills only the leading values.
void XmlXform(const TiXmlElement* element, float xform[6])
{
    double values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = xform[i];
    const size_t read = rangedNumber::Numbers(element->Attribute("xform"), rangedNumber::TPlace(element, "xform"),
                                              kTransform, eOutOfRange::kClamp, values, 1);
    for (size_t i = 0; i < read; ++i)
        xform[i] = float(values[i]);
}

T2dKeyFrame XmlKeyFrame(const TiXmlElement* element)
{
    T2dKeyFrame keyFrame;
    // Numbered from 1 in the file; a frame number refused shows no frame of its own. An empty
    // one is not written.
    if (XmlHas(element, "frame"))
        if (const std::optional<double> frame = rangedNumber::Number(
                element->Attribute("frame"), rangedNumber::TPlace(element, "frame"), kFrameNumber, eOutOfRange::kRefuse)) {
            keyFrame.mKind = kKeyShowFrame;
            keyFrame.mFrame = int32_t(*frame) - 1;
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
    // Absent or empty: the default time; a time refused is the default too.
    const str time = XmlText(element, "time");
    if (time == str("pause"))
        keyFrame.mTime = kKeyTimePause;
    else
        keyFrame.mTime = time.bytes() == 0 ? kKeyTimeDefault
                                           : rangedNumber::Int(element, "time", kMilliseconds, kKeyTimeDefault);
    return keyFrame;
}

std::shared_ptr<TKeyFramedAnimation> XmlTimeline(const TiXmlElement* element)
{
    str name = XmlText(element, "name");
    if (name.bytes() == 0)
        name = str("main");
    auto timeline = std::make_shared<TKeyFramedAnimation>(name, uint32_t(XmlInt(element, "frametime", kMilliseconds)));
    for (const TiXmlElement* key = element->FirstChildElement("keyframe"); key;
         key = key->NextSiblingElement("keyframe"))
        timeline->AddKeyFrame(XmlKeyFrame(key));
    timeline->ProcessFrames();
    return timeline;
}

void XmlFrame(const TiXmlElement* element, const TAnimationFrame* previous, TAnimationFrame& frame)
{
    frame.mX = XmlInt(element, "x", kSheetPixels);
    frame.mY = XmlInt(element, "y", kSheetPixels);
    frame.mW = XmlInt(element, "w", kSheetPixels);
    frame.mH = XmlInt(element, "h", kSheetPixels);
    frame.mName = XmlText(element, "name");
    frame.mAlpha = XmlHas(element, "alpha") ? rangedNumber::Float(element, "alpha", kOpacity, 1.0f, eOutOfRange::kClamp) : 1.0f;
    if (element->Attribute("regx")) {
        frame.mRegX = XmlInt(element, "regx", kPixelOffset);
        frame.mRegY = XmlInt(element, "regy", kPixelOffset);
    } else if (previous) {
        frame.mRegX = previous->mRegX;
        frame.mRegY = previous->mRegY;
    }
    if (element->Attribute("xform"))
        XmlXform(element, frame.mXform);
    else if (previous)
        std::memcpy(frame.mXform, previous->mXform, sizeof frame.mXform);
    for (const TiXmlElement* anchor = element->FirstChildElement("anchor"); anchor;
         anchor = anchor->NextSiblingElement("anchor"))
        frame.mAnchors.push_back(
            {XmlText(anchor, "name"), XmlInt(anchor, "x", kPixelOffset), XmlInt(anchor, "y", kPixelOffset)});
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

bool qnParseAnimationAnm(const str& file, TAnimationDescription& into, str& fault)
{
    TFile handle;
    std::string refusal;
    if (!handle.Open(file, kFileRead, &refusal))
        return Refused(fault, qnOpenFault(refusal, "cannot be opened"));
    const long size = handle.Size();
    std::vector<uint8_t> bytes(size_t(size > 0 ? size : 0));
    if (!bytes.empty() && handle.Read(bytes.data(), bytes.size()) != bytes.size())
        return Refused(fault, "cannot be read");
    return qnParseAnimationAnmBytes(bytes.data(), bytes.size(), file, into, fault);
}

bool qnParseAnimationAnmBytes(const uint8_t* data, size_t size, const str& name, TAnimationDescription& into,
                              str& fault)
{
    TAnmCursor in(data, size);
    TAnimationDescription read = into;

    if (!in.Tag("ANIM"))
        return Refused(fault, "no \"ANIM\" chunk");
    in.Int(); // header word, unused
    const int32_t version = in.Int();
    read.mAnimationName = in.String();
    read.mSource = in.String();

    if (!in.Tag("IMGN"))
        return Refused(fault, "no \"IMGN\" chunk");
    read.mImageRegX = Held(in.Int(), kPixelOffset, name, "image regx");
    read.mImageRegY = Held(in.Int(), kPixelOffset, name, "image regy");
    read.mImageWidth = Held(in.Int(), kSheetPixels, name, "image w");
    read.mImageHeight = Held(in.Int(), kSheetPixels, name, "image h");
    if (version == 1)
        for (int i = 0; i < 4; ++i)
            in.Float();
    read.mImageName = in.String();
    read.mMaskName = in.String();

    if (!in.Tag("FRMS"))
        return Refused(fault, "no \"FRMS\" chunk");
    const bool hasAlpha = version >= 2;
    const int32_t count = in.Int();
    if (!in.Fits(count, kAnmFrameBytes + (hasAlpha ? 4 : 0)))
        return Refused(fault, "the frame count is larger than the file");
    read.mFrames.assign(size_t(count > 0 ? count : 0), TAnimationFrame());
    for (TAnimationFrame& frame : read.mFrames) {
        frame.mRegX = Held(in.Int(), kPixelOffset, name, "frame regx");
        frame.mRegY = Held(in.Int(), kPixelOffset, name, "frame regy");
        frame.mX = Held(in.Int(), kSheetPixels, name, "frame x");
        frame.mY = Held(in.Int(), kSheetPixels, name, "frame y");
        frame.mW = Held(in.Int(), kSheetPixels, name, "frame w");
        frame.mH = Held(in.Int(), kSheetPixels, name, "frame h");
        if (hasAlpha)
            frame.mAlpha = Held(in.Float(), kOpacity, name, "frame alpha", 1.0f);
        for (float& value : frame.mXform)
            value = Held(in.Float(), kTransform, name, "frame xform");
        frame.mName = in.String();
        const int32_t anchors = in.Int();
        if (!in.Fits(anchors, kAnmAnchorBytes))
            return Refused(fault, "an anchor count is larger than the file");
        frame.mAnchors.resize(size_t(anchors > 0 ? anchors : 0));
        for (TAnchorPoint& anchor : frame.mAnchors) {
            anchor.mX = Held(in.Int(), kPixelOffset, name, "anchor x");
            anchor.mY = Held(in.Int(), kPixelOffset, name, "anchor y");
            anchor.mName = in.String();
        }
        if (in.Failed())
            break;
    }
    if (in.Failed())
        return Refused(fault, "a frame runs past the end of the file");

    // The script chunk is optional; without it the frames play in order.
    if (in.Tag("SCRP")) {
        read.mScript = in.String();
        if (in.Failed())
            return Refused(fault, "the script runs past the end of the file");
    } else {
        read.mTimelines[str("main")] = qnDefaultTimeline(read.mFrames.size());
    }
    into = std::move(read);
    return true;
}

bool qnParseAnimationXml(const str& file, bool readScript, TAnimationDescription& into, str& fault)
{
    TXmlDocument document;
    document.SetQuiet(true);
    if (!document.LoadFile(file, TIXML_ENCODING_UTF8)) {
        into.mTimelines.clear();
        fault = str(document.GetFault().c_str());
        return false;
    }
    return qnParseAnimationXmlRoot(document.RootElement(), readScript, into, fault);
}

bool qnParseAnimationXmlRoot(TiXmlElement* root, bool readScript, TAnimationDescription& into, str& fault)
{
    into.mTimelines.clear();
    if (!root)
        return Refused(fault, "has no root element");
    into.mAnimationName = XmlText(root, "name");
    into.mSource = XmlText(root, "source");

    const TiXmlElement* image = root->FirstChildElement("img");
    if (!image)
        return Refused(fault, "has no <img>");
    into.mImageName = XmlText(image, "name");
    into.mMaskName = XmlText(image, "mask");
    if (image->Attribute("regx")) {
        into.mImageRegX = XmlInt(image, "regx", kPixelOffset);
        into.mImageRegY = XmlInt(image, "regy", kPixelOffset);
    }
    into.mImageWidth = XmlInt(image, "w", kSheetPixels, into.mImageWidth);
    into.mImageHeight = XmlInt(image, "h", kSheetPixels, into.mImageHeight);

    const TiXmlElement* frameList = root->FirstChildElement("framelist");
    if (!frameList)
        return Refused(fault, "has no <framelist>");
    size_t count = 0;
    for (const TiXmlElement* e = frameList->FirstChildElement("frame"); e; e = e->NextSiblingElement("frame"))
        ++count;
    if (count == 0)
        return Refused(fault, "has no <frame> in its <framelist>");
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
