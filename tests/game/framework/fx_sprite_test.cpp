// The effect sprite with our star burst script: no particles before the first draw, steps of
// 12 ms at most 4 per run, nothing while the game is paused and no catching up afterwards,
// the finished effect leaving its parent and the shared task ending with the last effect;
// child effects from "CreateFx" and scripts that do not load.
#include "framework/fx_sprite.h"

#include "core/clock.h"
#include "core/platform.h"
#include "core/task.h"
#include "framework/utils.h"
#include "fs/file.h"
#include "platform/platform_data.h"
#include "render/renderer_fixture.h"
#include "script/script.h"

#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <vector>

using CV50::str;

namespace {

// Milliseconds that move when the test says so, shared by every clock of a test.
uint32_t gFxNow = 1000;

class TFxTestClock : public CV50::TClock {
public:
    static std::shared_ptr<CV50::TClock> Make() { return std::shared_ptr<CV50::TClock>(new TFxTestClock()); }
    void Start() override { mState.Start(gFxNow); }
    bool Pause() override { return mState.Pause(gFxNow); }
    void Reset() override
    {
        SetTime(0);
        Pause();
    }
    unsigned GetTime() override { return mState.GetTime(gFxNow); }
    void SetTime(unsigned t) override { mState.SetTime(gFxNow, t); }

private:
    CV50::TClockState mState;
};

constexpr const char* kFxStarBurst = "fx/star_burst.lua";

} // namespace

class FxSpriteTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        if (HasFatalFailure())
            return;
        gFxNow = 1000;
        mSavedDir = std::filesystem::current_path();
        std::filesystem::current_path(FRYHAVEN_RESOURCES);
        CV50::TFile::ScanForResources();
        mUtils = TUtils::Create(&TFxTestClock::Make);
        mParent = CV50::TSprite::Create(0, {});
    }
    void TearDown() override
    {
        mParent.reset();
        mTask.reset();
        TUtils::Delete();
        std::filesystem::current_path(mSavedDir);
        RendererTest::TearDown();
    }

    // Time passes and a frame's timers tick.
    void Pass(uint32_t ms)
    {
        gFxNow += ms;
        mUtils->UpdateTimers();
    }
    std::shared_ptr<TFxSprite> StarBurst(CV50::TVec2 at)
    {
        std::shared_ptr<TFxSprite> fx = TFxSprite::Create(1, str(kFxStarBurst), mTask.get());
        fx->GetDrawSpec().mMatrix.m[2][0] = at.x;
        fx->GetDrawSpec().mMatrix.m[2][1] = at.y;
        mParent->AddChild(fx);
        // Counts the script's updates: each is one step.
        fx->GetParticles().GetScript()->DoLuaString(
            str("gSteps = 0; local update = Update; Update = function(s) gSteps = gSteps + 1; update(s) end"));
        return fx;
    }
    static std::shared_ptr<CV50::TClock> RunningClock()
    {
        std::shared_ptr<CV50::TClock> clock = TFxTestClock::Make();
        clock->Start();
        return clock;
    }
    static int Steps(TFxSprite& fx)
    {
        lua_State* L = fx.GetParticles().GetScript()->GetState();
        lua_getglobal(L, "gSteps");
        const int steps = int(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return steps;
    }
    void DrawParent()
    {
        DrawFrame(CV50::TColor32(0, 0, 0, 255),
                  [this] { mParent->Draw(CV50::TDrawSpec(CV50::TVec2(0, 0), 1.0f, 1.0f, 0), -1); });
    }

    std::filesystem::path mSavedDir;
    TUtils* mUtils = nullptr;
    std::unique_ptr<TFxSpriteAnimTask> mTask = std::make_unique<TFxSpriteAnimTask>(RunningClock());
    std::shared_ptr<CV50::TSprite> mParent;
};

TEST_F(FxSpriteTest, StepsOf12MsAfterTheFirstDrawWhileTheGameRuns)
{
    std::shared_ptr<TFxSprite> fx = StarBurst(CV50::TVec2(32, 40));
    ASSERT_EQ(fx->GetScriptName(), str(kFxStarBurst));
    EXPECT_EQ(fx->GetScriptFolder(), str("fx"));
    EXPECT_EQ(mTask->GetCount(), 1u);

    Pass(30);
    EXPECT_TRUE(mTask->Animate());
    EXPECT_EQ(Steps(*fx), 0) << "not before the first draw";
    EXPECT_EQ(fx->GetParticles().GetParticleCount(), 0);

    DrawParent();
    EXPECT_TRUE(fx->IsDrawn());
    Pass(30);
    mTask->Animate();
    EXPECT_EQ(Steps(*fx), 2) << "30 ms make two whole steps";
    EXPECT_EQ(fx->GetParticles().GetParticleCount(), 20);
    Pass(200);
    mTask->Animate();
    EXPECT_EQ(Steps(*fx), 6) << "at most four steps a run";

    // Paused, nothing moves; on resuming only the time since the last run counts.
    mUtils->SetGamePause(true);
    Pass(100);
    mTask->Animate();
    EXPECT_EQ(Steps(*fx), 6);
    mUtils->SetGamePause(false);
    Pass(25);
    mTask->Animate();
    EXPECT_EQ(Steps(*fx), 8);

    // The particles fly from the sprite's place on screen.
    DrawFrame(CV50::TColor32(0, 0, 0, 255), [this] { mParent->Draw(CV50::TDrawSpec(), -1); });
    int lit = 0;
    for (CV50::TColor32 pixel : GL().ReadAll())
        lit += pixel.Red() > 60 ? 1 : 0;
    EXPECT_GT(lit, 0);

    // Run out: the finished effect leaves its parent and the task ends with it.
    bool running = true;
    for (int run = 0; run < 100 && running; ++run) {
        Pass(48);
        running = mTask->Animate();
    }
    EXPECT_FALSE(running);
    EXPECT_TRUE(fx->GetParticles().IsDone());
    EXPECT_EQ(fx->GetParent(), nullptr);
    EXPECT_EQ(mTask->GetCount(), 0u);
}

TEST_F(FxSpriteTest, ChildEffectsComeFromTheSameFolderAndBrokenScriptsStayStill)
{
    std::shared_ptr<TFxSprite> fx = StarBurst(CV50::TVec2(10, 10));
    fx->GetParticles().GetScript()->DoLuaString(str("CreateFx{ x = 5, y = 6, layer = 2.7, spec = 'star_burst.lua' }"));
    ASSERT_EQ(fx->GetChildren().size(), 1u);
    auto child = std::static_pointer_cast<TFxSprite>(*fx->GetChildren().begin());
    EXPECT_EQ(child->GetScriptName(), str(kFxStarBurst));
    EXPECT_EQ(child->GetLayer(), 2);
    EXPECT_EQ(child->GetDrawSpec().mMatrix.m[2][0], 5.0f);
    EXPECT_EQ(child->GetDrawSpec().mMatrix.m[2][1], 6.0f);
    EXPECT_EQ(mTask->GetCount(), 1u) << "children without a task go to the shared one, not this";

    // A script that does not load never enters a task.
    testing::internal::CaptureStderr();
    std::shared_ptr<TFxSprite> broken = TFxSprite::Create(1, str("fx/missing.lua"), mTask.get());
    EXPECT_EQ(mTask->GetCount(), 1u);
    EXPECT_TRUE(broken->GetScriptName().bytes() == 0);
    EXPECT_EQ(broken->GetScriptFolder(), str("fx"));
    EXPECT_EQ(TFxSprite::Create(0, str("nofolder"), mTask.get())->GetScriptFolder(), str("nofolder"));
    testing::internal::GetCapturedStderr();
}

// The effects the mini-games start load from the built content under the names the games give
// them: each enters the task. (Built under another folder, they would load nowhere and the games
// would show none.)
TEST_F(FxSpriteTest, TheMiniGamesEffectsLoadFromTheBuiltContent)
{
    const char* const scripts[] = {"fx/mg_star_1.lua", "fx/mg_star_2.lua", "fx/mg_hog_star_1.lua",
                                   "fx/mg_hog_bonus_dish.lua", "fx/mg_stacker_bomb_explosion.lua",
                                   "fx/mg_stacker_bomb_sparkles.lua"};
    std::vector<std::shared_ptr<TFxSprite>> effects;
    for (const char* script : scripts) {
        effects.push_back(TFxSprite::Create(1, str(script), mTask.get()));
        EXPECT_EQ(effects.back()->GetScriptName(), str(script));
        EXPECT_EQ(mTask->GetCount(), effects.size()) << script;
    }
}

// The shared task lives in the platform's task list and goes when its last effect has gone;
// the next effect makes a new one.
class FxSharedTaskTest : public FxSpriteTest {
protected:
    void SetUp() override
    {
        FxSpriteTest::SetUp();
        mPlatform = std::make_unique<CV50::TPlatform>(new CV50::TPlatformData("fhtest", "fx"), nullptr);
    }
    void TearDown() override
    {
        mPlatform.reset();
        FxSpriteTest::TearDown();
    }
    std::unique_ptr<CV50::TPlatform> mPlatform;
};

TEST_F(FxSharedTaskTest, TheLastEffectEndingDeletesTheTask)
{
    std::shared_ptr<TFxSprite> fx = TFxSprite::Create(1, str(kFxStarBurst));
    mParent->AddChild(fx);
    fx->GetParticles().GetScript()->DoLuaString(str("CreateFx{ spec = 'star_burst.lua' }"));
    TFxSpriteAnimTask* shared = TFxSpriteAnimTask::GetShared();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetCount(), 2u) << "the effect and its child";
    shared->SetClock(RunningClock());
    CV50::TTaskList& tasks = mPlatform->GetPlatformData()->GetTaskList();
    DrawParent();
    for (int frame = 0; frame < 200 && TFxSpriteAnimTask::GetShared(); ++frame) {
        Pass(16);
        tasks.DoAll(CV50::TTask::kUpdate);
    }
    EXPECT_EQ(TFxSpriteAnimTask::GetShared(), nullptr) << "deleted by the task list";
    EXPECT_TRUE(tasks.IsEmpty());
    EXPECT_TRUE(mParent->GetChildren().empty());

    std::shared_ptr<TFxSprite> next = TFxSprite::Create(1, str(kFxStarBurst));
    EXPECT_NE(TFxSpriteAnimTask::GetShared(), nullptr);
    EXPECT_FALSE(tasks.IsEmpty());
}
