// The animation description's two file forms: a hand-written XML file and ".anm" files of
// versions 0, 1 and 2 written here from the chunk layout read to the same frames, anchors,
// timelines and script; the XML details (inherited registration points and transforms, key
// frame attributes, timelines); and bad files - wrong tags, every truncation, counts larger than
// the file, an XML file without its nodes - refused with why, for the caller to name, and no line
// of their own; every number held to the range of what it means, named as written.
#include "render/animation_file.h"

#include "core/rect.h"
#include "fs/xml.h"
#include "render/render_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace CV50;

namespace {

// FRYHAVEN_FIXTURES has to be a string the build defines, naming the directory of the fixtures.
const str kHeroXml = str(("::" + std::string(FRYHAVEN_FIXTURES) + "/animation/hero.xml").c_str());

// Writes the binary form: little-endian numbers, strings as a count and their bytes.
class AnmWriter {
public:
    // Writes exactly four characters with neither a count nor a closing zero, so the tag must have
    // at least four. Like the other writers it returns the object, which lets a file be written as
    // one chain.
    AnmWriter& Tag(const char* tag)
    {
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(uint8_t(tag[i]));
        return *this;
    }
    AnmWriter& Int(int32_t value)
    {
        // Lowest byte first whatever the machine's order: 7 gives 07 00 00 00. The cast to
        // unsigned makes the shift well defined for negative values, and -1 gives four FF bytes.
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
        return *this;
    }
    AnmWriter& Float(float value)
    {
        int32_t bits;
        // Copies the bit pattern instead of converting the value; 1.0f is 0x3F800000 and lands in
        // the file as 00 00 80 3F.
        std::memcpy(&bits, &value, 4);
        return Int(bits);
    }
    AnmWriter& String(const std::string& text)
    {
        // The count comes first and no zero ends the text: "hero" takes 8 bytes, an empty string
        // 4.
        Int(int32_t(text.size()));
        for (char c : text)
            mBytes.push_back(uint8_t(c));
        return *this;
    }
    // The reference points into the writer, so with a temporary writer it must be used or copied
    // within the same expression.
    const std::vector<uint8_t>& Bytes() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

// The hero of the XML fixture in the binary form of the version.
AnmWriter HeroAnm(int version, bool script, float alpha = 1.0f)
{
    // The chunks come in a fixed order: ANIM, IMGN, FRMS and, if asked for, SCRP at the very end.
    // The version changes two places, the four extra numbers after the image fields and the
    // opacity of each frame.
    AnmWriter w;
    w.Tag("ANIM").Int(7).Int(version).String("hero").String("hero.svg");
    // After the tag come the image's registration point (4, 5) and its size, 48 by 16.
    w.Tag("IMGN").Int(4).Int(5).Int(48).Int(16);
    // Version 1 alone has these four numbers, and no field compared below takes them. A reader
    // that did not skip them would take the bits of 9.0f, over a billion, as the length of the
    // image's name.
    if (version == 1)
        w.Float(9).Float(9).Float(9).Float(9);
    w.String("hero.png").String("");
    w.Tag("FRMS").Int(3);
    // The binary form inherits nothing, so the second frame spells out the point and transform
    // that the XML file leaves to the frame before.
    struct Frame {
        int reg[2], rect[4];
        float xform[6];
        const char* name;
        std::vector<std::pair<const char*, std::pair<int, int>>> anchors;
    } frames[] = {
        {{8, 15}, {0, 0, 16, 16}, {1, 0, 0, -1, 2, 3}, "stand", {{"hand", {12, 6}}, {"hat", {8, 0}}}},
        {{8, 15}, {16, 0, 16, 16}, {1, 0, 0, -1, 2, 3}, "", {}},
        {{0, 7}, {32, 0, 16, 8}, {1, 0, 0, -1, 2, 3}, "jump", {{"hand", {-3, 2}}}},
    };
    for (const Frame& f : frames) {
        w.Int(f.reg[0]).Int(f.reg[1]).Int(f.rect[0]).Int(f.rect[1]).Int(f.rect[2]).Int(f.rect[3]);
        // The opacity sits between rectangle and transform, and from version 2 on. For older
        // versions the alpha argument has no effect.
        if (version >= 2)
            w.Float(alpha);
        for (float v : f.xform)
            w.Float(v);
        // The anchors follow the frame's name without a tag, so their count alone tells the reader
        // where the next frame begins.
        w.String(f.name).Int(int32_t(f.anchors.size()));
        for (const auto& [name, at] : f.anchors)
            w.Int(at.first).Int(at.second).String(name);
    }
    if (script)
        w.Tag("SCRP").String("print('hero')");
    return w;
}

// The name "test.anm" given here is what the logged range errors begin with.
bool ParseAnm(const std::vector<uint8_t>& bytes, TAnimationDescription& into, str& fault)
{
    return qnParseAnimationAnmBytes(bytes.data(), bytes.size(), str("test.anm"), into, fault);
}

// For callers that do not look at the reason of a failure.
bool ParseAnm(const std::vector<uint8_t>& bytes, TAnimationDescription& into)
{
    str fault;
    return ParseAnm(bytes, into, fault);
}

// Compares names, default times and key frames pair by pair in map order. The ASSERTs end this
// function but not the calling test.
void ExpectSameTimelines(const TTimelineMap& a, const TTimelineMap& b)
{
    // The sizes must agree first, since the loop tests the end of a alone and would run past the
    // end of b.
    ASSERT_EQ(a.size(), b.size());
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        const auto& ka = ia->second->GetKeyFrames();
        const auto& kb = ib->second->GetKeyFrames();
        ASSERT_EQ(ka.size(), kb.size());
        EXPECT_EQ(ia->second->GetDefaultFrameTime(), ib->second->GetDefaultFrameTime());
        for (size_t i = 0; i < ka.size(); ++i) {
            EXPECT_EQ(ka[i].mKind, kb[i].mKind);
            EXPECT_EQ(ka[i].mFrame, kb[i].mFrame);
            EXPECT_EQ(ka[i].mTime, kb[i].mTime);
            EXPECT_EQ(ka[i].mArgument, kb[i].mArgument);
        }
    }
}

// Leaves out script and timelines, because a file with a script and one without agree in their
// frames but not in those two; callers check them apart.
void ExpectSameFrames(const TAnimationDescription& a, const TAnimationDescription& b)
{
    EXPECT_EQ(a.mAnimationName, b.mAnimationName);
    EXPECT_EQ(a.mSource, b.mSource);
    EXPECT_EQ(a.mImageName, b.mImageName);
    EXPECT_EQ(a.mMaskName, b.mMaskName);
    EXPECT_EQ(a.mImageRegX, b.mImageRegX);
    EXPECT_EQ(a.mImageRegY, b.mImageRegY);
    EXPECT_EQ(a.mImageWidth, b.mImageWidth);
    EXPECT_EQ(a.mImageHeight, b.mImageHeight);
    ASSERT_EQ(a.mFrames.size(), b.mFrames.size());
    for (size_t i = 0; i < a.mFrames.size(); ++i) {
        SCOPED_TRACE(i);
        const TAnimationFrame &fa = a.mFrames[i], &fb = b.mFrames[i];
        EXPECT_EQ(fa.mName, fb.mName);
        EXPECT_EQ(TRect(fa.mX, fa.mY, fa.mW, fa.mH), TRect(fb.mX, fb.mY, fb.mW, fb.mH));
        EXPECT_EQ(TPoint(fa.mRegX, fa.mRegY), TPoint(fb.mRegX, fb.mRegY));
        // Copied into vectors, so that the six values are compared and not the addresses of the
        // arrays. The comparison is exact, as both forms must yield the same floats.
        EXPECT_EQ(std::vector<float>(fa.mXform, fa.mXform + 6), std::vector<float>(fb.mXform, fb.mXform + 6));
        EXPECT_EQ(fa.mAlpha, fb.mAlpha);
        ASSERT_EQ(fa.mAnchors.size(), fb.mAnchors.size());
        for (size_t k = 0; k < fa.mAnchors.size(); ++k) {
            EXPECT_EQ(fa.mAnchors[k].mName, fb.mAnchors[k].mName);
            EXPECT_EQ(TPoint(fa.mAnchors[k].mX, fa.mAnchors[k].mY), TPoint(fb.mAnchors[k].mX, fb.mAnchors[k].mY));
        }
    }
}

// Parses XML held in memory and returns what was read, even after a failure. The outcome is
// checked against expectRead here, and the reason handed out when the caller asks for it.
TAnimationDescription ParseXmlText(const std::string& text, bool expectRead = true, str* fault = nullptr)
{
    TXmlDocument document;
    document.LoadText(text);
    TAnimationDescription into;
    str why;
    // The false leaves the script unread, as with the same flag of qnParseAnimationXml.
    EXPECT_EQ(qnParseAnimationXmlRoot(document.RootElement(), false, into, why), expectRead) << text;
    if (fault)
        *fault = why;
    return into;
}

} // namespace

TEST(AnimationFile, XmlAndEveryBinaryVersionReadTheSameAnimation)
{
    TAnimationDescription xml, xmlWithScript;
    str fault;
    ASSERT_TRUE(qnParseAnimationXml(kHeroXml, false, xml, fault));
    // The flag decides whether the script is read; everything else about the two results should be
    // alike.
    ASSERT_TRUE(qnParseAnimationXml(kHeroXml, true, xmlWithScript, fault));
    EXPECT_EQ(xml.mScript, str());
    EXPECT_EQ(xmlWithScript.mScript, str("print('hero')"));
    // The file's details as written: inherited point and transform, anchors, default timeline.
    ASSERT_EQ(xml.mFrames.size(), 3u);
    EXPECT_EQ(TPoint(xml.mFrames[1].mRegX, xml.mFrames[1].mRegY), TPoint(8, 15));
    EXPECT_EQ(xml.mFrames[2].mXform[3], -1.0f);
    EXPECT_EQ(xml.mFrames[0].mAnchors[1].mName, str("hat"));
    ASSERT_EQ(xml.mTimelines.count(str("main")), 1u);
    // The timeline "main" is what a binary file without a script gets by itself, so the fixture's
    // 50 ms and three key frames are also the defaults the loop below expects.
    EXPECT_EQ(xml.mTimelines[str("main")]->GetDefaultFrameTime(), 50u);
    EXPECT_EQ(xml.mTimelines[str("main")]->GetKeyFrames().size(), 3u);

    for (int version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        // Fresh descriptions for each version: reading the binary form keeps timelines already
        // present, so a reused one would spoil the check that a script brings none.
        TAnimationDescription plain, scripted;
        ASSERT_TRUE(ParseAnm(HeroAnm(version, false).Bytes(), plain));
        ExpectSameFrames(plain, xml);
        ExpectSameTimelines(plain.mTimelines, xml.mTimelines);
        EXPECT_EQ(plain.mScript, str());

        // A script chunk brings the script and no timeline.
        ASSERT_TRUE(ParseAnm(HeroAnm(version, true).Bytes(), scripted));
        ExpectSameFrames(scripted, xmlWithScript);
        EXPECT_EQ(scripted.mScript, xmlWithScript.mScript);
        EXPECT_TRUE(scripted.mTimelines.empty());
    }
}

TEST(AnimationFile, BinaryAlphaFromVersionTwoAndTimelinesKept)
{
    TAnimationDescription v2, v1;
    ASSERT_TRUE(ParseAnm(HeroAnm(2, false, 0.5f).Bytes(), v2));
    EXPECT_EQ(v2.mFrames[2].mAlpha, 0.5f);
    // The writer drops the 0.5 for version 1, so the frame must fall back to fully opaque.
    ASSERT_TRUE(ParseAnm(HeroAnm(1, false, 0.5f).Bytes(), v1));
    EXPECT_EQ(v1.mFrames[2].mAlpha, 1.0f);

    // Reading the binary form keeps the timelines the animation had.
    TAnimationDescription held;
    held.mTimelines[str("walk")] = std::make_shared<TKeyFramedAnimation>(str("walk"), 10);
    // A file with a script adds no timeline of its own, so the one counted afterwards is "walk",
    // held from before.
    ASSERT_TRUE(ParseAnm(HeroAnm(2, true).Bytes(), held));
    EXPECT_EQ(held.mTimelines.size(), 1u);
}

TEST(AnimationFile, BinaryFilesCutShortFailWithTheirFault)
{
    // Copied out, because the writer is a temporary and is gone after this statement.
    const std::vector<uint8_t> full = HeroAnm(2, true).Bytes();
    // Where the script chunk would begin: the length of the same file written without it.
    const size_t frmsEnd = HeroAnm(2, false).Bytes().size();
    // Tries each length below the full one, so a cut falls inside every field and between any two
    // of them.
    for (size_t size = 0; size < full.size(); ++size) {
        SCOPED_TRACE(size);
        // A vector of exactly the cut size, so a read beyond it leaves the buffer instead of
        // finding the rest of the full file.
        const std::vector<uint8_t> cut(full.begin(), full.begin() + ptrdiff_t(size));
        TAnimationDescription into;
        bool read = true;
        str fault;
        const std::string log = rendertest::RenderLogOf([&] { read = ParseAnm(cut, into, fault); });
        // Up to an incomplete "SCRP" tag, the script chunk is merely absent.
        const bool complete = size >= frmsEnd && size < frmsEnd + 4;
        // A cut at frmsEnd + 2 ends in "SC" and still reads. At frmsEnd + 4 the tag is whole but
        // its string is missing, and the file is refused.
        EXPECT_EQ(read, complete);
        EXPECT_EQ(log, "");
        // The fault is empty exactly when the read succeeds, so a caller can rely on having a
        // reason for each failure.
        EXPECT_EQ(fault.bytes() == 0, complete) << fault.get_utf8();
        // With the script absent the file gets its one default timeline. A failed read leaves no
        // frames behind, not even when the cut lies in the script after all frames were complete.
        if (complete)
            EXPECT_EQ(into.mTimelines.size(), 1u);
        else
            EXPECT_TRUE(into.mFrames.empty());
    }
}

TEST(AnimationFile, BinaryCountsAreCheckedAgainstTheFile)
{
    // A valid start of a version 2 file, so that each case fails or passes by what follows it.
    auto header = [] {
        AnmWriter w;
        w.Tag("ANIM").Int(0).Int(2).String("a").String("");
        w.Tag("IMGN").Int(0).Int(0).Int(0).Int(0).String("a.png").String("");
        return w;
    };
    // A count is believed only as far as the bytes left can bear it: 0x10000000 anchors with
    // nothing behind them are refused. Negative counts mean none, so a name of length -5 is empty
    // and its frame is kept. In the script case the frame count 0 is valid, which leaves the
    // string's length of 1000 as the fault.
    const struct {
        const char* what;
        AnmWriter file;
        bool read;
        size_t frames;
    } cases[] = {
        {"a frame count beyond the file", header().Tag("FRMS").Int(0x7fffffff), false, 0},
        {"an anchor count beyond the file",
         header().Tag("FRMS").Int(1).Int(0).Int(0).Int(0).Int(0).Int(1).Int(1).Float(1).Float(1).Float(0).Float(0)
             .Float(1).Float(0).Float(0).String("").Int(0x10000000),
         false, 0},
        {"a string longer than the file", header().Tag("FRMS").Int(0).Tag("SCRP").Int(1000).String("x"), false, 0},
        {"negative counts read as none",
         header().Tag("FRMS").Int(1).Int(0).Int(0).Int(0).Int(0).Int(1).Int(1).Float(1).Float(1).Float(0).Float(0)
             .Float(1).Float(0).Float(0).Int(-5).Int(-1),
         true, 1},
        {"a negative frame count", header().Tag("FRMS").Int(-3), true, 0},
        {"a wrong tag", header().Tag("FRMX").Int(0), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TAnimationDescription into;
        bool read = false;
        str fault;
        const std::string log = rendertest::RenderLogOf([&] { read = ParseAnm(c.file.Bytes(), into, fault); });
        EXPECT_EQ(read, c.read);
        // The frame begun before the bad anchor count must not remain in the result.
        EXPECT_EQ(into.mFrames.size(), c.frames);
        EXPECT_EQ(fault.bytes() == 0, c.read) << fault.get_utf8();
        EXPECT_EQ(log, "");
    }
}

TEST(AnimationFile, XmlKeyFramesTakeTheirKindFrameAndTime)
{
    TAnimationDescription d = ParseXmlText(R"(<s><img name="a.png"/><framelist><frame x="0" y="0" w="1" h="1"/></framelist>
        <timeline name="keys" frametime="40">
          <keyframe frame="3" time="pause"/>
          <keyframe frame="2" jumpto="end"/>
          <keyframe frame="4" lua="x = 1"/>
          <keyframe/>
          <keyframe name="end" comment="c" time="25"/>
          <keyframe switchtotimeline="hero&lt;run&gt;" lua="ignored"/>
        </timeline>
        <timeline name="t" frametime="40"/>
        <timeline name="t" frametime="7"/>
        <timeline frametime="30"><keyframe frame="1"/></timeline></s>)");
    // Four <timeline> nodes give three entries, as two share the name "t".
    ASSERT_EQ(d.mTimelines.size(), 3u);
    // The second timeline "t" replaced the first; one without a name is "main".
    EXPECT_EQ(d.mTimelines[str("t")]->GetDefaultFrameTime(), 7u);
    ASSERT_EQ(d.mTimelines.count(str("main")), 1u);

    const auto& keys = d.mTimelines[str("keys")]->GetKeyFrames();
    // Frames are stored from 0, so frame="3" becomes 2. The jump's argument is the index of its
    // target and then its name: "end" is the fifth key frame, index 4, and lies after the jump, so
    // it can be resolved only once that one is known. In the last row the switch wins over the lua
    // attribute.
    const struct {
        int32_t kind, frame, time;
        const char* argument;
    } expected[] = {
        {kKeyShowFrame, 2, kKeyTimePause, ""}, {kKeyJump, 0, kKeyTimeDefault, "4;end"},
        {kKeyLua, 3, kKeyTimeDefault, "x = 1"}, {kKeyHold, 0, kKeyTimeDefault, ""},
        {kKeyComment, 0, 25, "c"},           {kKeySwitch, 0, kKeyTimeDefault, "hero<run>"},
    };
    // Has to hold before the loop, which indexes the expected table by the number of keys read.
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].mKind, expected[i].kind);
        EXPECT_EQ(keys[i].mFrame, expected[i].frame);
        EXPECT_EQ(keys[i].mTime, expected[i].time);
        EXPECT_EQ(keys[i].mArgument, str(expected[i].argument));
    }
    // Only shown and held key frames count: the pause 0 and the hold 40 at the default.
    EXPECT_FLOAT_EQ(d.mTimelines[str("keys")]->GetDuration(), 0.04f);
}

TEST(AnimationFile, XmlFramesWithoutPointOrTransformTakeThePreviousOnes)
{
    TAnimationDescription d = ParseXmlText(R"(<s><img name="a.png" regx="3"/><framelist>
        <frame x="0" y="0" w="4" h="4" alpha=""/><frame x="4" y="0" w="4" h="4" alpha="0.25" xform="2 0.5"/>
        <frame x="8" y="0" w="4" h="4" regx="1" regy="2"/></framelist></s>)");
    ASSERT_EQ(d.mFrames.size(), 3u);
    EXPECT_FALSE(d.mFrames[0].HasTransform());
    // An empty alpha attribute counts as none given and leaves the frame opaque.
    EXPECT_EQ(d.mFrames[0].mAlpha, 1.0f);
    // Fewer than six numbers fill the leading values only.
    EXPECT_EQ(std::vector<float>(d.mFrames[1].mXform, d.mFrames[1].mXform + 6),
              (std::vector<float>{2, 0.5f, 0, 0, 0, 0}));
    EXPECT_EQ(d.mFrames[1].mAlpha, 0.25f);
    // The third frame has no xform and takes over the second one's, shortened as it was.
    EXPECT_EQ(d.mFrames[2].mXform[1], 0.5f);
    EXPECT_EQ(TPoint(d.mFrames[2].mRegX, d.mFrames[2].mRegY), TPoint(1, 2));
    // The <img> gives regx alone; the missing regy is 0.
    EXPECT_EQ(d.mImageRegY, 0);
}

TEST(AnimationFile, NumbersBeyondTheirRangesAreNamedOnceAsWrittenAndHeld)
{
    TAnimationDescription d;
    // The log is captured whole and compared as one text, so the order of the messages and the
    // absence of further ones are checked too.
    const std::string log = rendertest::RenderLogOf([&] {
        d = ParseXmlText(R"(<s><img name="a.png" w="99999999999" regx="-2147483648" regy="1"/><framelist>
        <frame x="-1" y="0" w="2147483648" h="4" regx="1e30" regy="0" alpha="2" xform="1e30 0 0 1 NaN">
          <anchor name="hand" x="abc" y="-1e30"/></frame></framelist>
        <timeline name="t" frametime="-1">
          <keyframe frame="0" time="-5"/><keyframe frame="2147483647"/><keyframe frame="2" time="1e30"/>
        </timeline></s>)");
    });
    // The lines follow the order of reading, not of writing: regx is named before w. A value out
    // of range is either held to the nearest limit or refused, and the line says which. The number
    // appears as the file has it, so 99999999999 is shown though it does not fit 32 bits. The
    // xform holds two bad values and still gets one line.
    EXPECT_EQ(log, "ERROR: (text): img regx is -2147483648, out of its range -100000 to 100000; -100000 is used\n"
                   "ERROR: (text): img w is 99999999999, out of its range 0 to 65536; 65536 is used\n"
                   "ERROR: (text): frame x is -1, out of its range 0 to 65536; 0 is used\n"
                   "ERROR: (text): frame w is 2147483648, out of its range 0 to 65536; 65536 is used\n"
                   "ERROR: (text): frame alpha is 2, out of its range 0 to 1; 1 is used\n"
                   "ERROR: (text): frame regx is 1e30, out of its range -100000 to 100000; 100000 is used\n"
                   "ERROR: (text): frame xform is 1e30, out of its range -10000000 to 10000000; 10000000 is used\n"
                   "ERROR: (text): anchor x is \"abc\", no number; the value is refused\n"
                   "ERROR: (text): anchor y is -1e30, out of its range -100000 to 100000; -100000 is used\n"
                   "ERROR: (text): timeline frametime is -1, out of its range 0 to 3600000; 0 is used\n"
                   "ERROR: (text): keyframe frame is 0, out of its range 1 to 1000000; the value is refused\n"
                   "ERROR: (text): keyframe time is -5, out of its range 0 to 3600000; the value is refused\n"
                   "ERROR: (text): keyframe frame is 2147483647, out of its range 1 to 1000000; the value is refused\n"
                   "ERROR: (text): keyframe time is 1e30, out of its range 0 to 3600000; the value is refused\n");
    EXPECT_EQ(d.mImageWidth, 65536);
    EXPECT_EQ(d.mImageRegX, -100000);
    ASSERT_EQ(d.mFrames.size(), 1u);
    const TAnimationFrame& frame = d.mFrames[0];
    // The x of -1 is raised to 0 and the width lowered to 65536; the fields in range, y and
    // height, stay as written.
    EXPECT_EQ(TRect(frame.mX, frame.mY, frame.mW, frame.mH), TRect(0, 0, 65536, 4));
    EXPECT_EQ(frame.mRegX, 100000);
    EXPECT_EQ(frame.mAlpha, 1.0f);
    // "NaN" holds no number: its place keeps "no transform"'s 0, unnamed, as the attribute was
    // named already.
    EXPECT_EQ(std::vector<float>(frame.mXform, frame.mXform + 6), (std::vector<float>{1e7f, 0, 0, 1, 0, 0}));
    // The refused x leaves the anchor at 0, while y, a number too large, is held at its limit.
    EXPECT_EQ(TPoint(frame.mAnchors[0].mX, frame.mAnchors[0].mY), TPoint(0, -100000));
    const auto& t = *d.mTimelines[str("t")];
    // The -1 is held to 0 rather than wrapping round to a huge unsigned time.
    EXPECT_EQ(t.GetDefaultFrameTime(), 0u);
    const auto& keys = t.GetKeyFrames();
    ASSERT_EQ(keys.size(), 3u);
    // A frame number refused shows no frame of its own; a time refused is the default.
    EXPECT_EQ(keys[0].mKind, kKeyHold);
    EXPECT_EQ(keys[0].mTime, kKeyTimeDefault);
    // 2147483647 is refused rather than held to 1000000, since no nearby frame would be meant by
    // it.
    EXPECT_EQ(keys[1].mKind, kKeyHold);
    EXPECT_EQ(keys[2].mKind, kKeyShowFrame);
    // The good frame number survives beside a refused time: frame="2" is stored as 1.
    EXPECT_EQ(keys[2].mFrame, 1);
    EXPECT_EQ(keys[2].mTime, kKeyTimeDefault);

    // The binary form holds its fields to the same ranges, named by the file and the field.
    AnmWriter w;
    // The bad fields are the image width -1, the frame's x of 2147483647 and, as the first number
    // after the rectangle, the opacity.
    w.Tag("ANIM").Int(0).Int(2).String("a").String("");
    w.Tag("IMGN").Int(0).Int(0).Int(-1).Int(16).String("a.png").String("");
    w.Tag("FRMS").Int(1).Int(0).Int(0).Int(2147483647).Int(0).Int(16).Int(16);
    // NaN compares false with both limits, so it cannot be held to either; it is refused and the
    // opacity stays 1.
    w.Float(std::numeric_limits<float>::quiet_NaN()).Float(1).Float(0).Float(0).Float(1).Float(0).Float(0);
    w.String("").Int(0);
    TAnimationDescription binary;
    bool read = false;
    const std::string binaryLog = rendertest::RenderLogOf([&] { read = ParseAnm(w.Bytes(), binary); });
    // Values out of range do not make the file fail; they are named and the read goes on.
    ASSERT_TRUE(read);
    EXPECT_EQ(binaryLog, "ERROR: test.anm: image w is -1, out of its range 0 to 65536; 0 is used\n"
                         "ERROR: test.anm: frame x is 2147483647, out of its range 0 to 65536; 65536 is used\n"
                         "ERROR: test.anm: frame alpha is nan, out of its range 0 to 1; the value is refused\n");
    EXPECT_EQ(binary.mImageWidth, 0);
    EXPECT_EQ(binary.mFrames[0].mX, 65536);
    EXPECT_EQ(binary.mFrames[0].mAlpha, 1.0f);
}

TEST(AnimationFile, XmlWithoutItsNodesSaysWhichIsMissing)
{
    // Each text has one more node than the one before, so each reaches the next check and names
    // the first node it lacks.
    const struct {
        const char* xml;
        const char* message;
    } cases[] = {
        {"", "has no root element"},
        {"<s/>", "has no <img>"},
        {"<s><img/></s>", "has no <framelist>"},
        {"<s><img/><framelist/></s>", "has no <frame> in its <framelist>"},
    };
    for (const auto& c : cases) {
        str fault;
        const std::string log = rendertest::RenderLogOf([&] { ParseXmlText(c.xml, false, &fault); });
        EXPECT_EQ(fault, str(c.message));
        // The reason is handed back and not logged, so that the caller can name it together with
        // the file.
        EXPECT_EQ(log, "");
    }
}
