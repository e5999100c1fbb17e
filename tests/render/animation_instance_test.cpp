// Timelines and their playback on a fake clock: the frame-time rules, jump names and the
// duration; an instance shows the right texture frame at each time, processes at most 200 ms
// per update, jumps, pauses and resumes, switches timelines, and stops timelines that would
// loop without taking time. Key-frame Lua runs in the window script (tests/ui).
#include "render/animation_instance.h"

#include "core/clock.h"
#include "render/container_file.h"
#include "render/render_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace CV50;

namespace {

T2dKeyFrame Show(int frame, int32_t time)
{
    T2dKeyFrame k;
    k.mKind = kKeyShowFrame;
    k.mFrame = frame;
    k.mTime = time;
    return k;
}

T2dKeyFrame Action(int32_t kind, const char* argument, const char* name = "")
{
    T2dKeyFrame k;
    k.mKind = kind;
    k.mArgument = str(argument);
    k.mName = str(name);
    k.mTime = kKeyTimeDefault;
    return k;
}

std::shared_ptr<TKeyFramedAnimation> Timeline(std::initializer_list<T2dKeyFrame> keys, uint32_t defaultTime = 40)
{
    auto timeline = std::make_shared<TKeyFramedAnimation>(str("t"), defaultTime);
    for (const T2dKeyFrame& k : keys)
        timeline->AddKeyFrame(k);
    timeline->ProcessFrames();
    return timeline;
}

} // namespace

// An instance on a paused clock that only the test moves.
class AnimationInstanceTest : public testing::Test {
protected:
    std::shared_ptr<T2dAnimationInstance> Play(std::shared_ptr<TKeyFramedAnimation> timeline)
    {
        mClock->SetTime(0);
        return T2dAnimationInstance::Create(std::move(timeline), mClock);
    }
    // Sets the clock and updates; the frame shown then.
    int At(T2dAnimationInstance& instance, unsigned ms)
    {
        mClock->SetTime(ms);
        instance.Update();
        return instance.GetCurrentFrame();
    }

    std::shared_ptr<TClock> mClock = TClock::Create();
};

TEST(KeyFramedAnimation, FrameTimesNamesAndDuration)
{
    std::shared_ptr<TKeyFramedAnimation> timeline;
    const std::string log = rendertest::RenderLogOf([&] {
        timeline = Timeline({Show(0, 100), Action(kKeyHold, ""), Show(1, kKeyTimePause), Action(kKeyLua, "x=1"),
                             Action(kKeyJump, "0"), Action(kKeyJump, "start"), Action(kKeyComment, "", "start"),
                             Action(kKeyJump, "7"), Action(kKeyJump, "nowhere")});
    });
    EXPECT_EQ(log, "ERROR: Timeline t jumps to \"nowhere\", neither a key frame's number nor its name; it jumps to "
                   "key frame 0\n");
    // 100 + the hold at the default 40; the pause and the actions add nothing.
    EXPECT_FLOAT_EQ(timeline->GetDuration(), 0.14f);
    const auto& keys = timeline->GetKeyFrames();
    EXPECT_EQ(keys[5].mArgument, str("6;start"));
    EXPECT_EQ(keys[7].mArgument, str("7"));
    EXPECT_EQ(keys[8].mArgument, str("0;nowhere"));

    const struct {
        int32_t time, defaultTime;
        uint32_t expected;
    } cases[] = {{kKeyTimeDefault, 75, 75}, {kKeyTimeDefault, kKeyTimeDefault, 40}, {kKeyTimePause, 75, 0}, {30, 75, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(timeline->GetFrameTime(c.time, c.defaultTime), c.expected);
    EXPECT_EQ(timeline->GetFrameTime(Action(kKeyLua, ""), 75), 0u);

    auto twice = Timeline({Action(kKeyJump, "idle"), Action(kKeyHold, "", "idle"), Action(kKeyHold, "", "idle")});
    EXPECT_EQ(twice->GetKeyFrameByName(str("idle")), 1);
    EXPECT_EQ(twice->GetKeyFrames()[0].mArgument, str("1;idle"));

    auto eight = std::make_shared<TKeyFramedAnimation>(str("main"), 50);
    for (int i = 0; i < 8; ++i)
        eight->AddKeyFrame(Show(i, kKeyTimeDefault));
    eight->SetDefaultFrameTime(100);
    EXPECT_FLOAT_EQ(eight->GetDuration(), 0.8f);
    EXPECT_TRUE(eight->IsKindOf(T2dAnimation::ClassId()));
    EXPECT_TRUE(eight->GetCast<T2dAnimation>());
}

// A jump's key frame is its argument's number read whole, as every number is read, else the key
// frame of that name: "2nd" and "12abc" are names, never key frames 2 and 12.
TEST(KeyFramedAnimation, AJumpsNumberIsReadWholeAndAnythingElseIsAName)
{
    const struct {
        const char* argument;
        const char* processed; // the argument once the timeline is processed
        const char* line;      // what processing writes
    } cases[] = {
        {"3", "3", ""},
        {" 3 ", " 3 ", ""},
        {"2nd", "1;2nd", ""},
        {"12abc", "0;12abc", "ERROR: Timeline t jumps to \"12abc\", neither a key frame's number nor its name; it "
                             "jumps to key frame 0\n"},
        {"0x1", "0;0x1", "ERROR: Timeline t jumps to \"0x1\", neither a key frame's number nor its name; it jumps "
                         "to key frame 0\n"},
    };
    for (const auto& c : cases) {
        std::shared_ptr<TKeyFramedAnimation> timeline;
        const std::string log = rendertest::RenderLogOf([&] {
            timeline = Timeline(
                {Show(0, 100), Action(kKeyHold, "", "2nd"), Show(2, 100), Show(3, 100), Action(kKeyJump, c.argument)});
        });
        EXPECT_EQ(log, c.line) << c.argument;
        EXPECT_EQ(timeline->GetKeyFrames()[4].mArgument, str(c.processed)) << c.argument;
    }
}

TEST(ContainerFile, NamesSplitAtTheLastAngleBrackets)
{
    const struct {
        const char *name, *container, *contained;
    } cases[] = {{"a<b>", "a", "b"}, {"plain", "plain", ""}, {"a<b", "a", ""}, {"x<y<z>", "x<y", "z"}, {"a>b<c", "a>b", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(TContainerFile::GetContainerName(str(c.name)), str(c.container)) << c.name;
        EXPECT_EQ(TContainerFile::GetContainedName(str(c.name)), str(c.contained)) << c.name;
    }
}

TEST_F(AnimationInstanceTest, FramesFollowTheClockAndPlayingEndsOnTheLastKeyFrame)
{
    auto instance = Play(Timeline({Show(0, 100), Show(1, 100)}));
    EXPECT_EQ(instance->GetCurrentFrame(), -1);
    EXPECT_EQ(At(*instance, 0), 0);
    EXPECT_EQ(At(*instance, 50), 0);
    EXPECT_EQ(At(*instance, 120), 1);
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(At(*instance, 250), 1);
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(instance->GetKeyFrameIndex(), 1);

    // Restarting plays key frame 0 again; only time 0 goes without a message.
    EXPECT_EQ(rendertest::RenderLogOf([&] { instance->SetTime(0); }), "");
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(At(*instance, 300), 1);
    EXPECT_EQ(At(*instance, 400), 1);
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(rendertest::RenderLogOf([&] { instance->SetTime(1.5f); }),
              "Corvane doesn't support arbitrary time offsets within a keyframed animation; rewinding.\n");
}

TEST_F(AnimationInstanceTest, AStallAdvancesAtMostTwoHundredMillisecondsPerUpdate)
{
    auto instance = Play(Timeline({Show(0, 100), Show(1, 100), Show(2, 100), Show(3, 100), Show(4, 100), Show(5, 100)}));
    At(*instance, 0);
    EXPECT_EQ(At(*instance, 1000), 2);
    EXPECT_EQ(At(*instance, 1000), 2);
    EXPECT_EQ(At(*instance, 2000), 4);
}

TEST_F(AnimationInstanceTest, JumpsLoopWithoutTakingTimeAndBadTargetsRestart)
{
    auto loop = Play(Timeline({Show(0, 100), Show(1, 100), Action(kKeyJump, "0")}));
    for (unsigned t = 0; t <= 1000; t += 50)
        EXPECT_EQ(At(*loop, t), int(t / 100 % 2)) << t;
    EXPECT_TRUE(loop->IsPlaying());

    auto bad = Play(Timeline({Show(0, 100), Show(1, 100), Action(kKeyJump, "5")}));
    At(*bad, 0);
    At(*bad, 100);
    const std::string log = rendertest::RenderLogOf([&] { At(*bad, 200); });
    EXPECT_EQ(log, "ERROR: Animation t: jumpto key frame 5, which it does not have; it goes to key frame 0\n");
    EXPECT_EQ(bad->GetCurrentFrame(), 0);
    EXPECT_TRUE(bad->IsPlaying());
}

TEST_F(AnimationInstanceTest, APauseKeyFrameWaitsForResumeThenTheNextLastsItsFullTime)
{
    auto instance = Play(Timeline({Show(0, kKeyTimePause), Action(kKeyComment, "skipped"), Show(1, 100), Show(2, 100)}));
    EXPECT_EQ(At(*instance, 0), 0);
    EXPECT_TRUE(instance->IsPaused());
    EXPECT_EQ(At(*instance, 500), 0);
    instance->Pause(false);
    EXPECT_EQ(instance->GetCurrentFrame(), 1);
    EXPECT_EQ(At(*instance, 599), 1);
    EXPECT_EQ(At(*instance, 600), 2);
    // Resuming twice changes nothing.
    instance->Pause(false);
    EXPECT_EQ(instance->GetCurrentFrame(), 2);
}

TEST_F(AnimationInstanceTest, KeyFramesWithoutTimeMoveOnAndTimelessLoopsStop)
{
    // A timeline without "frametime" has a default of 0: its frames last a moment each.
    auto zero = Play(Timeline({Show(0, kKeyTimeDefault), Show(1, kKeyTimeDefault), Show(2, 0)}, 0));
    At(*zero, 0);
    At(*zero, 1);
    At(*zero, 2);
    EXPECT_EQ(At(*zero, 3), 2);
    EXPECT_FALSE(zero->IsPlaying());

    auto timeless = Play(Timeline({Action(kKeyComment, ""), Action(kKeyJump, "0")}));
    const std::string log = rendertest::RenderLogOf([&] { At(*timeless, 0); });
    EXPECT_EQ(log, "ERROR: Animation t: loops through key frames that take no time; stopped\n");
    EXPECT_FALSE(timeless->IsPlaying());

    // A loop is stopped once it comes round, not after thousands of turns: an out-of-range jump
    // back to key frame 0 writes its message once, and so does a failed switch behind key frames
    // that lead into the loop.
    auto badJump = Play(Timeline({Action(kKeyJump, "5")}));
    EXPECT_EQ(rendertest::RenderLogOf([&] { At(*badJump, 0); }),
              "ERROR: Animation t: jumpto key frame 5, which it does not have; it goes to key frame 0\n"
              "ERROR: Animation t: loops through key frames that take no time; stopped\n");
    EXPECT_FALSE(badJump->IsPlaying());
    auto intoLoop = Play(Timeline({Action(kKeyComment, ""), Action(kKeyComment, ""), Action(kKeySwitch, "nowhere"),
                                   Action(kKeyComment, ""), Action(kKeyJump, "2"), Show(1, 100)}));
    EXPECT_EQ(rendertest::RenderLogOf([&] { At(*intoLoop, 0); }),
              "ERROR: Animation t: switchtotimeline \"nowhere\" names no timeline; passed over\n"
              "ERROR: Animation t: loops through key frames that take no time; stopped\n");
    EXPECT_FALSE(intoLoop->IsPlaying());

    // A switch without a target is passed over with its message.
    auto badSwitch = Play(Timeline({Action(kKeySwitch, "nowhere"), Show(3, 100)}));
    EXPECT_EQ(rendertest::RenderLogOf([&] { At(*badSwitch, 0); }),
              "ERROR: Animation t: switchtotimeline \"nowhere\" names no timeline; passed over\n");
    EXPECT_EQ(badSwitch->GetCurrentFrame(), 3);
}

TEST_F(AnimationInstanceTest, TimeKeepingPausesAndClampsToTheDuration)
{
    auto instance = Play(Timeline({Show(0, 100), Show(1, 100)}));
    mClock->SetTime(150);
    EXPECT_FLOAT_EQ(instance->GetTime(), 0.15f);
    instance->Pause(true);
    instance->Pause(true);
    mClock->SetTime(400);
    EXPECT_FLOAT_EQ(instance->GetTime(), 0.15f);
    EXPECT_FLOAT_EQ(instance->GetCurrentAnimTime(), 0.2f);
    instance->Pause(false);
    EXPECT_FLOAT_EQ(instance->GetTime(), 0.15f);
    mClock->SetTime(410);
    EXPECT_FLOAT_EQ(instance->GetTime(), 0.16f);

    const struct {
        float seconds;
        uint32_t ms;
    } cases[] = {{-1.0f, 0}, {0.125f, 125}, {5e9f, UINT32_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(TAnimationInstance::ToMs(c.seconds), c.ms) << c.seconds;
}
