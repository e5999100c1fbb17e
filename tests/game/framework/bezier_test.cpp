// Curves, curve sets and playbacks built from curve-file documents written in the tests.
#include "framework/bezier_function.h"
#include "framework/bezier_function_set.h"
#include "framework/bezier_function_union.h"

#include "fs/xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A "Curve1" element as the curve editor writes it; points are "x y" texts, anchors zero unless
// given as "x y|lx ly|rx ry".
std::string CurveXml(const std::string& name, std::initializer_list<std::string> points,
                     const std::string& attributes = "", int number = 1)
{
    // The number becomes part of the element's name. Within a set, curves are looked up as Curve1,
    // Curve2 and so on up to the set's count, so a second curve must be given number 2.
    std::string xml = "<Curve" + std::to_string(number) + " name=\"" + name + "\" point_count=\"" +
                      std::to_string(points.size()) + "\" " + attributes + ">";
    int i = 0;
    for (const std::string& p : points) {
        // "0 0|0 0|3 0" has its bars at 3 and 7, giving position "0 0", left anchor "0 0" and
        // right anchor "3 0". Without a bar both are npos, and substr(0, npos) takes the whole
        // text as the position.
        const size_t bar1 = p.find('|');
        const size_t bar2 = bar1 == std::string::npos ? bar1 : p.find('|', bar1 + 1);
        xml += "<Point" + std::to_string(++i) + " position=\"" + p.substr(0, bar1) + "\"";
        if (bar1 != std::string::npos)
            xml += " left_anchor=\"" + p.substr(bar1 + 1, bar2 - bar1 - 1) + "\" right_anchor=\"" +
                   p.substr(bar2 + 1) + "\"";
        xml += "/>";
    }
    return xml + "</Curve" + std::to_string(number) + ">";
}

// Elements belong to their document, so a caller must keep the returned document in a variable for
// as long as it uses an element from it.
TiXmlDocument CurveDocument(const std::string& xml)
{
    CV50::TXmlDocument document;
    EXPECT_TRUE(document.LoadText(xml)) << xml;
    return document;
}

// The document is destroyed on return, so the curve may keep nothing that points into the XML.
TBezierFunction LoadCurve(const std::string& xml)
{
    TiXmlDocument document = CurveDocument(xml);
    return TBezierFunction(document.FirstChildElement());
}

TEST(BezierFunction, ValuesExtensionsAndClamps)
{
    // An extension already applies at the end point itself: with a period of 2, Loop right at 2.0
    // gives the start's 0, and Loop left at 0.0 gives the end's 2. RelativeLoop adds the rise for
    // each period: x = 5 is two periods and 1 more, so 5 + 2 * 10 = 25; x = -1 lies one period
    // back at 1, so 5 - 10 = -5.
    struct Case {
        const char* what;
        std::string xml;
        float x;
        float expected;
    } const cases[] = {
        {"straight line", CurveXml("c", {"0 0", "1 1"}), 0.5f, 0.5f},
        {"Loop right past the end", CurveXml("c", {"0 0", "2 2"}, "right_extension=\"Loop\""), 2.5f, 0.5f},
        {"Loop right at the last x", CurveXml("c", {"0 0", "2 2"}, "right_extension=\"Loop\""), 2.0f, 0.0f},
        {"Loop left at the first x", CurveXml("c", {"0 0", "2 2"}, "left_extension=\"Loop\""), 0.0f, 2.0f},
        {"Loop left before the start", CurveXml("c", {"0 0", "2 2"}, "left_extension=\"Loop\""), -0.5f, 1.5f},
        {"PingPong right, one period on", CurveXml("c", {"0 0", "2 2"}, "right_extension=\"PingPong\""), 3.0f, 1.0f},
        {"PingPong right, back at the start", CurveXml("c", {"0 0", "2 2"}, "right_extension=\"PingPong\""), 4.0f, 0.0f},
        {"RelativeLoop right adds the rise", CurveXml("c", {"0 0", "2 10"}, "right_extension=\"RelativeLoop\""), 5.0f, 25.0f},
        {"RelativeLoop left takes the rise", CurveXml("c", {"0 0", "2 10"}, "left_extension=\"RelativeLoop\""), -1.0f, -5.0f},
        {"Linear right follows the last slope", CurveXml("c", {"0 0", "1 1"}, "right_extension=\"Linear\""), 2.0f, 2.0f},
        {"Constant right holds the end", CurveXml("c", {"0 0", "1 1"}), 7.0f, 1.0f},
        {"unknown extension gives 0", CurveXml("c", {"0 0", "1 1"}, "right_extension=\"Bounce\""), 2.0f, 0.0f},
        {"no points: constant 0", CurveXml("c", {}), 3.0f, 0.0f},
        {"no points, clamped", CurveXml("c", {}, "min_value=\"0.5\""), 3.0f, 0.5f},
        {"one point: its y everywhere", CurveXml("c", {"3 7"}, "right_extension=\"Loop\""), 100.0f, 7.0f},
        {"clamped below", CurveXml("c", {"0 -1", "2 3"}, "min_value=\"0\" max_value=\"1\""), 0.25f, 0.0f},
        {"clamped above", CurveXml("c", {"0 -1", "2 3"}, "min_value=\"0\" max_value=\"1\""), 1.5f, 1.0f},
        {"zero period holds the end", CurveXml("c", {"0 0", "1 0", "0 3"}, "right_extension=\"Loop\""), 5.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing has to start and stop within each round, as googletest allows only one stderr
        // capture at a time.
        testing::internal::CaptureStderr(); // the unknown extension reports itself
        const TBezierFunction curve = LoadCurve(c.xml);
        testing::internal::GetCapturedStderr();
        // Compared with a tolerance because values are read from float samples of the curve.
        EXPECT_NEAR(curve.getValue(c.x), c.expected, 1e-4f);
    }
}

TEST(BezierFunction, SamplesFiftyPerUnitAndNeverRunBackwards)
{
    const TBezierFunction line = LoadCurve(CurveXml("c", {"0 0", "1 1"}));
    // Fifty steps over one unit of x, plus the sample at the far end.
    EXPECT_EQ(line.GetSamples().size(), 51u);

    // Handles long enough to fold the segment back on itself in x.
    const TBezierFunction folded = LoadCurve(CurveXml("c", {"0 0|0 0|3 0", "1 1|-3 0|0 0", "2 0"}));
    const auto& samples = folded.GetSamples();
    // Makes sure that the loop below has neighbours to compare; equal x values are allowed, a step
    // back is not.
    ASSERT_GT(samples.size(), 2u);
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_GE(samples[i].x, samples[i - 1].x) << i;
}

TEST(BezierFunction, EqualXSamplesGiveTheEarlierY)
{
    // Far from 0 the float spacing (1/16) merges the last samples into one x.
    const TBezierFunction curve = LoadCurve(CurveXml("c", {"1000000 4", "1000001 8"}, "right_extension=\"Linear\""));
    const auto& samples = curve.GetSamples();
    // Checks the premise first: the sampling step of 1/50 is smaller than the float spacing here,
    // so the last two samples must share their x. Otherwise the next checks would show nothing.
    ASSERT_EQ(samples[samples.size() - 2].x, samples.back().x);
    EXPECT_EQ(curve.getAdjustedValue(2e6f), samples[samples.size() - 2].y);
    EXPECT_EQ(curve.getValue(2e6f), 8.0f); // no slope between them: Linear holds the end
}

// A point's number that is no number at all is named and read as 0: the curve still loads and
// gives numbers.
TEST(BezierFunction, APointThatIsNoNumberIsNamedAndReadAsZero)
{
    TiXmlDocument document = CurveDocument(CurveXml("c", {"0 0", "-nan 1"}));
    testing::internal::CaptureStderr();
    TBezierFunction curve;
    EXPECT_TRUE(curve.load(document.FirstChildElement()));
    const std::string log = testing::internal::GetCapturedStderr();
    // rfind with position 0 matches only at the very start, so the error must be the first thing
    // printed.
    EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << log;
    EXPECT_NE(log.find("Point2 position is \"-nan\", no number"), std::string::npos) << log;
    EXPECT_FALSE(std::isnan(curve.getValue(0.5f))) << "no number that is none comes out";
}

TEST(BezierFunction, RefusesCurvesTooLargeToSample)
{
    // The first would need 500 million samples at fifty per unit, the second has an x beyond the
    // range of float, and the third claims 4294967295 points while holding one.
    const std::string cases[] = {
        CurveXml("c", {"0 0", "10000000 1"}),
        CurveXml("c", {"0 0", "1e39 1"}),
        "<Curve1 name=\"c\" point_count=\"4294967295\"><Point1 position=\"0 0\"/></Curve1>",
    };
    for (const std::string& xml : cases) {
        SCOPED_TRACE(xml);
        TiXmlDocument document = CurveDocument(xml);
        // A good curve is loaded first, so that the refused load has something it could damage.
        TBezierFunction curve = LoadCurve(CurveXml("c", {"0 0", "1 1"}));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(curve.load(document.FirstChildElement()));
        // A constructor has no result to return, so a refused element shows as a curve that gives
        // 0 everywhere.
        const TBezierFunction refused(document.FirstChildElement());
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("ERROR: ", 0), 0u);
        EXPECT_EQ(curve.GetSamples().size(), 51u); // a refused reload leaves the curve as it was
        EXPECT_NEAR(curve.getValue(0.5f), 0.5f, 1e-4f);
        EXPECT_EQ(refused.getValue(0.5f), 0.0f);
    }
}

// Folder names and the curve's name join with dots, so X is found as "fx.fly.x". The count of 3
// covers the numbers 1 to 3, wherever they stand in the file: Curve3 is read although it comes
// before Curve2, and Curve4 is left out.
const char* const kFlyFile = R"(<Curves folder_count="1" count="3">
  <Folder1 name="Fx" folder_count="1" count="0">
    <Folder1 name="Fly" count="1">
      <Curve1 name="X" point_count="2"><Point1 position="0 0"/><Point2 position="1 10"/></Curve1>
    </Folder1>
  </Folder1>
  <Curve1 name="Alpha" point_count="2"><Point1 position="0 1"/><Point2 position="2 0"/></Curve1>
  <Curve3 name="late" point_count="2"><Point1 position="-1 0"/><Point2 position="0 1"/></Curve3>
  <Curve4 name="beyond_count" point_count="1"><Point1 position="0 1"/></Curve4>
  <Curve2 point_count="1"><Point1 position="0 1"/></Curve2>
</Curves>)";

TEST(BezierFunctionSet, FindsDottedNamesInAnyCase)
{
    TiXmlDocument document = CurveDocument(kFlyFile);
    TBezierFunctionSet set("fx/fly.xml", document);
    // The last argument is what comes back when there is no such curve; -1 is used because none of
    // the expected values equals it.
    EXPECT_NEAR(set.getValue("fx.fly.x", 0.5f, -1), 5.0f, 1e-4f);
    EXPECT_NEAR(set.getValue("FX.Fly.X", 0.5f, -1), 5.0f, 1e-4f);
    EXPECT_NEAR(set.getValue("ALPHA", 1.0f, -1), 0.5f, 1e-4f);
    EXPECT_NEAR(set.getValue("late", -0.5f, -1), 0.5f, 1e-4f); // the unnamed Curve2 is skipped
    EXPECT_EQ(set.getValue("beyond_count", 0, -1), -1.0f);
    // A name must be given from the outermost folder down; the inner part alone does not match.
    EXPECT_EQ(set.getValue("fly.x", 0, -1), -1.0f);
    // The range spans all the curves: -1 comes from "late" and 2 from "Alpha".
    EXPECT_EQ(set.GetMinArgument(), -1.0f);
    EXPECT_EQ(set.GetMaxArgument(), 2.0f);
    EXPECT_EQ(set.getMaxArgDefined("fx.fly.x"), 1.0f);
    // An unknown name falls back to the largest argument of the whole set.
    EXPECT_EQ(set.getMaxArgDefined("none"), 2.0f);
}

TEST(BezierFunctionSet, ReloadKeepsCurvesStillInTheFile)
{
    TiXmlDocument first = CurveDocument("<Curves count=\"2\">" + CurveXml("kept", {"0 0", "1 1"}) +
                                   CurveXml("gone", {"0 0", "5 1"}, "", 2) + "</Curves>");
    TBezierFunctionSet set("curves.xml", first);
    const TBezierFunction* kept = set.getFunction("kept");
    ASSERT_NE(kept, nullptr);

    TiXmlDocument second = CurveDocument("<Curves count=\"2\">" + CurveXml("KEPT", {"0 0", "1 3"}) +
                                    CurveXml("added", {"0 0", "1 1"}, "", 2) + "</Curves>");
    set.Reload(second);
    // A curve found again under its name, in any case, is reloaded in place, so pointers to it
    // stay good and show the new values: halfway to 3 is 1.5.
    EXPECT_EQ(set.getFunction("kept"), kept);
    EXPECT_NEAR(kept->getValue(0.5f), 1.5f, 1e-4f);
    EXPECT_EQ(set.getFunction("gone"), nullptr);
    EXPECT_NE(set.getFunction("added"), nullptr);
    EXPECT_EQ(set.GetMaxArgument(), 5.0f); // computed before the removal

    // "gone" is no longer in the set when this reload works out the range, so only the curves
    // ending at 1 count.
    set.Reload(second);
    EXPECT_EQ(set.GetMaxArgument(), 1.0f);
}

TEST(BezierFunctionUnion, PlaysAlongTheSetsArguments)
{
    TiXmlDocument document = CurveDocument("<Curves count=\"1\">" + CurveXml("x", {"0 0", "1 1"}) + "</Curves>");
    TBezierFunctionSet set("curves.xml", document);
    TBezierFunctionUnion playback(&set);

    // A looping playback over the set's range of 0 to 1: 0.9 + 0.3 = 1.2 wraps to 0.2.
    playback.Start(true);
    playback.Advance(0.9f);
    playback.Advance(0.3f);
    EXPECT_NEAR(playback.GetTime(), 0.2f, 1e-6f);
    EXPECT_NEAR(playback.getValue("X", -1), 0.2f, 1e-4f);
    playback.Start(true);
    playback.Advance(2.5f);
    EXPECT_NEAR(playback.GetTime(), 1.5f, 1e-6f); // one wrap per call

    // Without looping, playback is complete as soon as the time reaches the largest argument; two
    // steps of 0.5 add up to exactly 1 in float.
    playback.Start(false);
    playback.Advance(0.5f);
    EXPECT_FALSE(playback.IsComplete());
    playback.Advance(0.5f);
    EXPECT_TRUE(playback.IsComplete());
    EXPECT_EQ(playback.getValue("missing", 7), 7.0f);

    TiXmlDocument none = CurveDocument("<Curves/>");
    TBezierFunctionSet empty("empty.xml", none);
    // The cast gives both list entries one type, which the braced list needs. With no curves or no
    // set there is nothing to play, so playback is complete at once even when looping.
    for (const TBezierFunctionSet* s : {&empty, static_cast<TBezierFunctionSet*>(nullptr)}) {
        TBezierFunctionUnion nothing(s);
        nothing.Start(true);
        EXPECT_TRUE(nothing.IsComplete());
        EXPECT_EQ(nothing.getValue("x", 3), 3.0f);
    }
}

TEST(BezierFunctionUnion, FollowsReloadsAndChangedNames)
{
    TiXmlDocument first = CurveDocument("<Curves count=\"2\">" + CurveXml("x", {"0 0", "1 1"}) +
                                   CurveXml("y", {"0 5", "1 5"}, "", 2) + "</Curves>");
    TBezierFunctionSet set("curves.xml", first);
    TBezierFunctionUnion playback(&set);
    playback.Start(false);
    playback.Advance(0.5f);

    // The same str object is passed again with other text, so a lookup remembered for it must be
    // checked against the text and not only against the object.
    CV50::str name("x");
    EXPECT_NEAR(playback.getValue(name, -1), 0.5f, 1e-4f);
    name = "y"; // the caller's text changes: its curve changes with it
    EXPECT_NEAR(playback.getValue(name, -1), 5.0f, 1e-4f);

    TiXmlDocument second = CurveDocument("<Curves count=\"1\">" + CurveXml("x", {"0 0", "1 2"}) + "</Curves>");
    set.Reload(second); // deletes "y", which the playback looked up before
    // The lookup has to be made anew after a reload; a remembered pointer to "y" would point to a
    // deleted curve.
    EXPECT_EQ(playback.getValue(name, -1), -1.0f);
    // The reload leaves the playback's time at 0.5, where the new "x" gives 1.
    EXPECT_NEAR(playback.getValue("x", -1), 1.0f, 1e-4f);
}

} // namespace
