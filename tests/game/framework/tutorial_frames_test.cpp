// The frames of a tutorial element as the pirate ship's and the shop's tutorials read them:
// frame 0 is never shown, only "skip" 1 shows the skip button, a direction word that is not
// exactly LEFT, RIGHT, UP or DOWN points left, and a frame skip ends only a frame that waits
// for its countdown.
#include "framework/tutorial_frames.h"

#include "script/script_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// A step machine that advances when told to, or when its countdown has run out.
class TStepTutorial : public TTutorial {
public:
    void Process() override
    {
        if (mAdvance || (mTimed && mStepTimer < 0.0f))
            ++mCurrentFrame;
        mAdvance = false;
    }
    bool mAdvance = false;
    bool mTimed = false;
};

constexpr const char* kElement = R"(<demo framescount="3">
  <frame1 text="" panel_x="10" panel_y="20" skip="1"><arrow1 end_x="5" end_y="6" direction="down"/></frame1>
  <frame2 skip="2"><arrow1 end_x="7" end_y="8" direction="UP"/><arrow2 end_x="1" end_y="2" direction="RIGHT"/></frame2>
  <frame3/>
</demo>)";

TEST(TutorialFrames, FramesOneToTheCountAreShownWithTheirSkipButtonsAndArrows)
{
    TiXmlDocument document;
    document.Parse(kElement);
    TStepTutorial tutorial;
    tutorial.Init(document.RootElement());
    EXPECT_EQ(tutorial.GetFrameCount(), 3);
    EXPECT_FALSE(tutorial.FrameChanged()) << "frame 0 is never shown";

    tutorial.mAdvance = true;
    ASSERT_TRUE(tutorial.FrameChanged());
    EXPECT_TRUE(tutorial.AllowSkipFrame());
    EXPECT_EQ(tutorial.GetX(), 10);
    EXPECT_EQ(tutorial.GetY(), 20);
    TTutorial::sArrows arrows = tutorial.GetArrows();
    EXPECT_TRUE(arrows.mFirst);
    EXPECT_EQ(arrows.mFirstDirection, TTutorial::kLeft) << "a lower-case word points left";
    EXPECT_FALSE(arrows.mSecond);
    tutorial.DataRetrieved();
    EXPECT_FALSE(tutorial.FrameChanged());

    // A frame that waits for an event is not ended by a skip.
    tutorial.SkipFrame();
    EXPECT_EQ(tutorial.GetCurrentFrame(), 1);
    EXPECT_FLOAT_EQ(tutorial.GetCountdown(), -1.0f);
    tutorial.mTimed = true;
    tutorial.SkipFrame();
    EXPECT_EQ(tutorial.GetCurrentFrame(), 2) << "a frame that waits for its countdown is";
    EXPECT_FALSE(tutorial.AllowSkipFrame()) << "only skip 1 shows the button";
    arrows = tutorial.GetArrows();
    EXPECT_EQ(arrows.mFirstDirection, TTutorial::kUp);
    EXPECT_TRUE(arrows.mSecond);
    EXPECT_EQ(arrows.mSecondDirection, TTutorial::kRight);
    EXPECT_EQ(arrows.mSecondEnd.x, 1.0f);

    tutorial.mTimed = false;
    tutorial.mAdvance = true;
    tutorial.Process();
    EXPECT_FALSE(tutorial.AllowSkipFrame()) << "no skip attribute hides the button";
    EXPECT_FALSE(tutorial.GetArrows().mFirst);
    EXPECT_FALSE(tutorial.IsOver());
    tutorial.mAdvance = true;
    tutorial.Process();
    EXPECT_TRUE(tutorial.IsOver()) << "the tutorial ends past its last frame";
}

// A frame the count promises but the file lacks is named once while that reading of the file
// stands (it is looked up at every draw), and again in a file read anew: a second level, or a
// modder's edit read again, is not left silent.
TEST(TutorialFrames, AMissingFrameIsNamedOnceForEachReadingOfTheFile)
{
    constexpr const char* kShort = R"(<short framescount="2"><frame1 skip="1"/></short>)";
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        TiXmlDocument document;
        document.Parse(kShort);
        TStepTutorial tutorial;
        tutorial.Init(document.RootElement());
        tutorial.mAdvance = true;
        tutorial.Process();
        tutorial.mAdvance = true;
        tutorial.Process();
        ASSERT_EQ(tutorial.GetCurrentFrame(), 2);
        scripttest::TDebugCapture capture;
        for (int draw = 0; draw < 3; ++draw)
            EXPECT_EQ(tutorial.GetX(), 0) << "a missing frame reads as empty";
        const std::string log = capture.Take();
        EXPECT_NE(log.find("ERROR: "), std::string::npos) << log;
        EXPECT_NE(log.find("has no element \"short/frame2\""), std::string::npos) << log;
        EXPECT_EQ(log.find("ERROR: ", 1), std::string::npos) << "once: " << log;
    }
}

} // namespace
