// Key-frame Lua of animation instances in the real window script: "delay", "textureframe",
// "jumpto" (by index and by name), "switchtotimeline" (also into another animated texture as
// "hero<run>", and timelines that only switch to each other), "defaulttime" and a pause from
// Lua, each acting on its own instance's record in "gAnimData" - also with two instances of one
// texture playing at once - and the record gone with its instance.
#include "core/clock.h"
#include "render/animated_texture.h"
#include "render/animation_instance.h"
#include "render/asset_platform_support.h"
#include "render/renderer_fixture.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

using namespace CV50;

namespace {

// 4 frames of 8 x 8; "run" shows frames 4, 3, 2 and 1 for 100 ms each.
const char* const kHeroXml = R"(<s name="hero"><img name="strip.png"/><framelist>
  <frame x="0" y="0" w="8" h="8"/><frame x="8" y="0" w="8" h="8"/><frame x="16" y="0" w="8" h="8"/>
  <frame x="24" y="0" w="8" h="8"/></framelist>
  <timeline name="run" frametime="100"><keyframe frame="4"/><keyframe frame="3"/><keyframe frame="2"/><keyframe frame="1"/></timeline>
</s>)";

} // namespace

// A GL context for the pictures, a platform with an asset manager, and the window manager
// with its window script (the screen library loaded).
class WindowAnimationScriptTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        mAssets = std::make_unique<rendertest::AssetPlatform>();
        mManager = std::make_unique<TWindowManager>();
        mScript = new TWindowScript; // the platform's task list owns it
        mManager->AttachWindowScript(mScript);
        mAssets->Pictures().Png("strip.png", 32, 8, rendertest::MakePixels(32, 8, [](int, int) {
            return TColor32(255, 255, 255, 255);
        }));
        mAssets->Pictures().Bytes("hero.xml", kHeroXml);
        mAssets->Pictures().Bytes("walk.xml", R"(<s name="walk"><img name="strip.png"/><framelist>
            <frame x="0" y="0" w="8" h="8"/></framelist><timeline name="idle" frametime="100">
            <keyframe frame="1"/><keyframe frame="1"/><keyframe frame="1"/></timeline>
            <timeline name="spin"><keyframe switchtotimeline="spin"/></timeline>
            <timeline name="ping"><keyframe switchtotimeline="pong"/></timeline>
            <timeline name="pong"><keyframe switchtotimeline="ping"/></timeline>
            <timeline name="luaspin"><keyframe lua="thisAnim.switchtotimeline = 'luaspin'"/></timeline></s>)");
    }
    void TearDown() override
    {
        mManager.reset();
        mAssets.reset();
        RendererTest::TearDown();
    }

    // A timeline of the key frames, owned by the animated texture "walk" so that switches by
    // plain name find its timelines.
    std::shared_ptr<TKeyFramedAnimation> Timeline(std::initializer_list<T2dKeyFrame> keys, uint32_t defaultTime = 40)
    {
        mWalk = TAnimatedTexture::Get(mAssets->Pictures().Name("walk"), true);
        auto timeline = std::make_shared<TKeyFramedAnimation>(str("t"), defaultTime);
        for (const T2dKeyFrame& k : keys)
            timeline->AddKeyFrame(k);
        timeline->ProcessFrames();
        timeline->SetTexture(mWalk);
        return timeline;
    }
    std::shared_ptr<T2dAnimationInstance> Play(std::shared_ptr<TKeyFramedAnimation> timeline)
    {
        return T2dAnimationInstance::Create(std::move(timeline), mClock);
    }
    int At(T2dAnimationInstance& instance, unsigned ms)
    {
        mClock->SetTime(ms);
        instance.Update();
        return instance.GetCurrentFrame();
    }
    // The value of a Lua expression as text.
    std::string Eval(const std::string& expression)
    {
        lua_State* L = mScript->GetState();
        mScript->DoLuaString(str(("_probe = tostring(" + expression + ")").c_str()));
        lua_getglobal(L, "_probe");
        const std::string value = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return value;
    }

    std::unique_ptr<rendertest::AssetPlatform> mAssets;
    std::unique_ptr<TWindowManager> mManager;
    TWindowScript* mScript = nullptr;
    std::shared_ptr<TAnimatedTexture> mWalk;
    std::shared_ptr<TClock> mClock = TClock::Create();
};

namespace {

T2dKeyFrame Show(int frame, int32_t time, const char* name = "")
{
    T2dKeyFrame k;
    k.mKind = kKeyShowFrame;
    k.mFrame = frame;
    k.mTime = time;
    k.mName = str(name);
    return k;
}

T2dKeyFrame Lua(const char* text)
{
    T2dKeyFrame k;
    k.mKind = kKeyLua;
    k.mArgument = str(text);
    k.mTime = kKeyTimeDefault;
    return k;
}

} // namespace

TEST_F(WindowAnimationScriptTest, DelayAndTextureFrameHoldTheLuaKeyFrame)
{
    auto delayed = Play(Timeline({Show(0, 100), Lua("thisAnim.delay = 300"), Show(1, 100)}));
    EXPECT_EQ(At(*delayed, 0), 0);
    EXPECT_EQ(At(*delayed, 100), 0);
    EXPECT_EQ(At(*delayed, 300), 0);
    EXPECT_EQ(At(*delayed, 399), 0);
    EXPECT_EQ(At(*delayed, 400), 1);

    // One default frame time (40 ms) on texture frame 4, then the next key frame.
    mClock->SetTime(0);
    auto shown = Play(Timeline({Show(0, 100), Lua("thisAnim.textureframe = 4"), Show(1, 100)}));
    EXPECT_EQ(At(*shown, 0), 0);
    EXPECT_EQ(At(*shown, 100), 4);
    EXPECT_EQ(At(*shown, 139), 4);
    EXPECT_EQ(At(*shown, 140), 1);

    // "defaulttime" changes the instance's default frame time from then on.
    mClock->SetTime(0);
    auto slower = Play(Timeline({Lua("thisAnim.defaulttime = 10"), Show(2, kKeyTimeDefault), Show(3, kKeyTimeDefault)}));
    EXPECT_EQ(At(*slower, 0), 2);
    EXPECT_EQ(At(*slower, 10), 3);
}

TEST_F(WindowAnimationScriptTest, JumpToByIndexAndNameAndPauseFromLua)
{
    auto looping = Play(Timeline({Show(0, 100, "top"), Show(1, 100), Lua("thisAnim.jumpto = 'top'")}));
    EXPECT_EQ(At(*looping, 0), 0);
    EXPECT_EQ(At(*looping, 100), 1);
    EXPECT_EQ(At(*looping, 200), 0);
    EXPECT_EQ(At(*looping, 300), 1);
    EXPECT_TRUE(looping->IsPlaying());

    mClock->SetTime(0);
    auto skipping = Play(Timeline({Lua("GotoFrame(2)"), Show(1, 100), Show(2, 100)}));
    EXPECT_EQ(At(*skipping, 0), 2);

    // The number is read whole: "1x" is a name, never key frame 1; a name no key frame has is
    // named once, and the instance stops there.
    mClock->SetTime(0);
    auto named = Play(Timeline({Lua("thisAnim.jumpto = '1x'"), Show(1, 100), Show(2, 100, "1x")}));
    EXPECT_EQ(At(*named, 0), 2);
    mClock->SetTime(0);
    auto nowhere = Play(Timeline({Lua("thisAnim.jumpto = '1x'"), Show(1, 100), Show(2, 100)}));
    testing::internal::CaptureStderr();
    At(*nowhere, 0);
    At(*nowhere, 100);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("ERROR: Animation "), 0u) << log;
    EXPECT_NE(log.find("<t>: jumpto \"1x\" is neither a key frame's number nor its name; it stops there\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("ERROR:"), log.rfind("ERROR:")) << log;
    EXPECT_NE(nowhere->GetCurrentFrame(), 1);

    // A delay of -1 pauses there; the first update after resuming goes on with the next key
    // frame.
    mClock->SetTime(0);
    auto paused = Play(Timeline({Show(3, 100), Lua("thisAnim.delay = -1"), Show(1, 100)}));
    At(*paused, 0);
    EXPECT_EQ(At(*paused, 100), 3);
    EXPECT_TRUE(paused->IsPaused());
    EXPECT_EQ(At(*paused, 400), 3);
    paused->Pause(false);
    EXPECT_EQ(At(*paused, 400), 1);
}

TEST_F(WindowAnimationScriptTest, SwitchToATimelineOfAnotherTextureAndJumpInIt)
{
    const std::string hero = mAssets->Pictures().Name("hero").get_utf8();
    auto instance = Play(Timeline(
        {Lua(("thisAnim.switchtotimeline = '" + hero + "<run>'; thisAnim.jumpto = 2").c_str()), Show(3, 100)}));
    // Key frame 2 of "run" shows frame 2 (index 1) in the same update.
    EXPECT_EQ(At(*instance, 0), 1);
    EXPECT_EQ(instance->GetKeyFrameIndex(), 2);
    EXPECT_EQ(instance->GetTimeline()->GetName(), str("run"));
    const std::shared_ptr<TAnimatedTexture> picked = instance->GetNewTexture();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->GetName(), str(hero.c_str()));
    EXPECT_FALSE(instance->GetNewTexture()) << "handed out once";
    EXPECT_EQ(At(*instance, 100), 0);

    // A plain name is a timeline of the same texture; a missing one says so and moves on.
    mClock->SetTime(0);
    auto local = Play(Timeline({Lua("thisAnim.switchtotimeline = 'nowhere'"), Show(2, 100)}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(At(*local, 0), 2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("ERROR: Animation "), 0u) << log;
    EXPECT_NE(log.find("<t>: switchtotimeline \"nowhere\" from its Lua names no timeline\n"), std::string::npos) << log;
    mClock->SetTime(0);
    auto idle = Play(Timeline({Lua("GotoTimeline('idle')")}));
    At(*idle, 0);
    EXPECT_EQ(idle->GetTimeline()->GetName(), str("idle"));
    EXPECT_EQ(idle->GetCurrentFrame(), 0);
}

// A switch takes no time: timelines that only switch to each other, or one to itself, would go
// round for ever within one update. They stop with the line of any loop without time.
TEST_F(WindowAnimationScriptTest, TimelinesThatOnlySwitchToEachOtherStop)
{
    for (const std::string into : {"spin", "ping", "luaspin"}) {
        mClock->SetTime(0);
        auto instance = Play(Timeline({Lua(("thisAnim.switchtotimeline = '" + into + "'").c_str())}));
        testing::internal::CaptureStderr();
        At(*instance, 0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("loops through key frames that take no time; stopped\n"), std::string::npos) << into;
        EXPECT_EQ(log.find("ERROR:"), log.rfind("ERROR:")) << into << ": one line";
        EXPECT_FALSE(instance->IsPlaying()) << into;
    }
}

TEST_F(WindowAnimationScriptTest, TwoInstancesOfOneTextureKeepTheirOwnRecords)
{
    // Each pass counts in the instance's own record and shows that count for 40 ms.
    const char* counting =
        "thisAnim.n = (thisAnim.n or 0) + 1; thisAnim.textureframe = thisAnim.n; thisAnim.jumpto = '0'";
    auto timeline = Timeline({Lua(counting)});
    auto a = Play(timeline);
    auto b = Play(timeline);
    EXPECT_EQ(At(*a, 0), 1);
    EXPECT_EQ(At(*b, 0), 1);
    EXPECT_EQ(At(*a, 40), 2);
    EXPECT_EQ(At(*a, 80), 3);
    EXPECT_EQ(At(*b, 40), 2);
    EXPECT_NE(a->GetLuaId(), b->GetLuaId());
    const std::string recordA = "gAnimData['" + std::string(a->GetLuaId().get_utf8()) + "']";
    const std::string recordB = "gAnimData['" + std::string(b->GetLuaId().get_utf8()) + "']";
    EXPECT_EQ(Eval(recordA + ".n"), "3");
    EXPECT_EQ(Eval(recordB + ".n"), "2");
    EXPECT_EQ(Eval(recordA + ".current.kf"), "0");
    EXPECT_EQ(Eval(recordA + ".defaultframetime"), "-2");

    a.reset();
    EXPECT_EQ(Eval(recordA), "nil");
    EXPECT_EQ(Eval(recordB + ".n"), "2");
}
