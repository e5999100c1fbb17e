// The engine's classes that a game implements keep the virtual operations their description
// names, in that form: each is implemented here as a game would write it from the description,
// every operation with `override`, then made and used through its base (a builder registered in
// the sound factory loads a sound, tasks run in a task list, a particle function feeds a
// particle). A change of form breaks the build of these tests instead of a game's code.
#include "assets/asset.h"
#include "assets/asset_manager.h"
#include "core/anim_task.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "core/task.h"
#include "particles/lua_particle_system.h"
#include "particles/particle_function.h"
#include "particles/particle_machine.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "script/lua_value.h"
#include "sound/sound.h"
#include "sound/sound_callback.h"
#include "sound/sound_data_source.h"
#include "sound/sound_test_support.h"
#include "ui/window.h"
#include "ui/window_style.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace CV50;

namespace {

// ---- sound ----

// One second of a constant sample, 8,000 Hz mono.
class TFormsToneSource : public TSoundDataSource {
public:
    ~TFormsToneSource() override = default;
    unsigned Read(void* destination, unsigned offset, unsigned count) override
    {
        // The offset is tested first because kBytes - offset is unsigned and would wrap to a huge
        // count past the end. Near the end the read is short: offset 15998 with count 4 gives 2
        // bytes, and offset 16000 or more gives 0.
        const unsigned bytes = offset < kBytes ? std::min(count, kBytes - offset) : 0;
        // Filling every byte alike makes each two-byte sample the same, 0x2121.
        std::memset(destination, 0x21, bytes);
        return bytes;
    }
    uint64_t GetRawLength() const override { return kBytes; }
    int GetBitRate() const override { return 8000; }
    int GetChannels() const override { return 1; }
    double GetSeconds() const override { return 1.0; }

    // One second at 8,000 samples of two bytes each on one channel: 8000 * 2 * 1 = 16000.
    static constexpr unsigned kBytes = 16000;
};

// Builds a tone for every name but those holding "broken".
class TFormsToneBuilder : public TSoundDataSourceBuilder {
public:
    std::shared_ptr<TSoundDataSource> Create(const str& name, bool stream) override
    {
        // Recorded before the name is judged, so refused sounds are listed too, along with the way
        // they were asked for.
        mAsked.push_back(std::string(name.get_utf8()) + (stream ? " streamed" : " in memory"));
        if (std::string(name.get_utf8()).find("broken") != std::string::npos)
            return nullptr;
        // Each request gets a source of its own, shared with whoever holds the sound.
        return std::make_shared<TFormsToneSource>();
    }
    ~TFormsToneBuilder() override = default;

    std::vector<std::string> mAsked;
};

// Registered for the whole run: the factory keeps the builder's address.
TFormsToneBuilder& FormsToneBuilder()
{
    // One object, made on first use and kept until the program ends. The test reads mAsked from
    // the same builder the factory calls.
    static TFormsToneBuilder builder;
    return builder;
}

class ImplementedFormsSoundTest : public soundtest::SoundFolderTest {
protected:
    void SetUp() override
    {
        SoundFolderTest::SetUp();
        mAssets = new TAssetManager;
        TSound::InstallFactory(*mAssets);
        mPlatform = std::make_unique<TPlatform>(nullptr, mAssets);
        // The key matches the extension of the sound files below, which is how the factory comes
        // to choose this builder.
        TSoundDataSourceFactory::Register(str("formtone"), &FormsToneBuilder());
        // The builder outlives each test, so requests recorded earlier must not leak into this
        // one.
        FormsToneBuilder().mAsked.clear();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the platform goes before the sound folder it was set up on.
        mPlatform.reset();
        SoundFolderTest::TearDown();
    }

    TAssetManager* mAssets = nullptr;
    std::unique_ptr<TPlatform> mPlatform;
};

TEST_F(ImplementedFormsSoundTest, ABuilderAndSourceOfTheDescribedFormLoadASound)
{
    // The builder goes by the name alone, so these bytes do not affect the tone it makes.
    AddBytes("beep.formtone", "tone");
    AddBytes("broken.formtone", "tone");

    // With true the sound is loaded by the time Get returns. The "?inmemory" option makes the
    // builder's stream argument false and is cut from the name it receives.
    const std::shared_ptr<TSound> beep = TSound::Get(str("sounds/beep.formtone?inmemory"), true);
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->GetLoadState(), TAsset::kLoaded);
    EXPECT_FLOAT_EQ(beep->GetSoundLength(), 1.0f);
    const std::shared_ptr<TSoundDataSource> source = beep->GetDataSource();
    ASSERT_NE(source, nullptr);
    unsigned char bytes[4] = {};
    // Starts two bytes before the end and asks for four, so only two are delivered.
    EXPECT_EQ(source->Read(bytes, TFormsToneSource::kBytes - 2, 4), 2u);
    EXPECT_EQ(bytes[0], 0x21);
    EXPECT_EQ(source->GetRawLength(), TFormsToneSource::kBytes);
    EXPECT_EQ(source->GetBitRate(), 8000);
    EXPECT_EQ(source->GetChannels(), 1);

    // A builder that tells no fault fails the load all the same, named once.
    const std::shared_ptr<TSound> broken = TSound::Get(str("sounds/broken.formtone"), false);
    ASSERT_NE(broken, nullptr);
    testing::internal::CaptureStderr();
    // Get was called with false, so loading waits until this first question and its error falls
    // inside the capture. The second question must neither load nor report again.
    EXPECT_EQ(broken->GetSoundLength(), 0.0f);
    EXPECT_EQ(broken->GetSoundLength(), 0.0f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(broken->GetLoadState(), TAsset::kFailed);
    // The first and last occurrence coincide only if there is at most one error line; the next
    // check rules out none.
    EXPECT_EQ(log.find("ERROR: "), log.rfind("ERROR: ")) << log;
    EXPECT_NE(log.find("ERROR: sound \"sounds/broken.formtone\": holds no sound its builder reads"), std::string::npos)
        << log;
    // Two entries in all: the failed sound was not built a second time.
    EXPECT_EQ(FormsToneBuilder().mAsked,
              (std::vector<std::string>{"sounds/beep.formtone in memory", "sounds/broken.formtone streamed"}));
}

class TFormsCallBack : public TSoundCallBack {
public:
    void OnComplete(const std::shared_ptr<TSoundInstance>& instance, bool playedToEnd) override
    {
        // Keeps only the flag, which tells the two notices apart; the instance is not touched, so
        // the test can pass null.
        mCalls.push_back(playedToEnd);
    }
    std::vector<bool> mCalls;
};

TEST(ImplementedFormsTest, ASoundCallBackHearsBothNoticesThroughOnComplete)
{
    TFormsCallBack callBack;
    TSoundCallBack& base = callBack;
    // Both calls go to the base class, which turns each into OnComplete: false when the next sound
    // takes over, true when playback has ended.
    base.OnNextSound(nullptr);
    base.OnPlaybackComplete(nullptr);
    EXPECT_EQ(callBack.mCalls, (std::vector<bool>{false, true}));
}

// ---- tasks and game state ----

class TFormsTask : public TTask {
public:
    TFormsTask(std::vector<std::string>& log) : mLog(log) {}
    // Shows in the log when the list lets go of the task.
    ~TFormsTask() override { mLog.push_back("deleted"); }
    // Makes the task wait: in a draw pass it is not run and stays in the list.
    bool Ready(ETaskContext context) override { return context == kUpdate; }
    bool DoTask() override
    {
        mLog.push_back("task");
        // False means the task is finished, upon which the list deletes it.
        return false;
    }
    std::vector<std::string>& mLog;
};

class TFormsAnimTask : public TAnimTask {
public:
    TFormsAnimTask(std::vector<std::string>& log) : mLog(log) {}
    // Only the animation step is written here; readiness and the call to it come from TAnimTask.
    bool Animate() override
    {
        mLog.push_back("animate");
        return true;
    }
    std::vector<std::string>& mLog;
};

TEST(ImplementedFormsTest, TasksOfTheDescribedFormRunInATaskList)
{
    // Declared outside the list's scope because the tasks refer to it until the list has destroyed
    // them.
    std::vector<std::string> log;
    {
        TTaskList list;
        // The list owns adopted tasks, so they are made with new and not deleted here.
        list.AdoptTask(new TFormsTask(log));
        list.AdoptTask(new TFormsAnimTask(log));
        list.DoAll(TTask::kDraw); // the task waits for the update pass; the timed one is not asked to draw
        list.DoAll(TTask::kUpdate);
        // "deleted" comes before "animate": a finished task is removed at once, not after the
        // whole pass. One "task" entry shows that the draw pass left it alone.
        EXPECT_EQ(log, (std::vector<std::string>{"task", "deleted", "animate"}));
    }
}

class TFormsStateHandler : public TGameStateHandler {
public:
    ~TFormsStateHandler() override = default;
    // Consumes changes to one name only, so the test sees both answers.
    bool SetState(const char* name, const char* value) override { return std::strcmp(name, "eaten") == 0; }
    const char* GetState(const char* name, const char* value) override
    {
        // Kept in a member because the caller receives a pointer into the text.
        mAnswer = std::string(value) + "!";
        return mAnswer.c_str();
    }
    bool QueryRestartMode() override { return true; }
    bool QueryJumpToMenu() override { return true; }
    bool QueryMuteGame() override { return true; }
    bool QueryPauseGame() override { return true; }
    // The base version records the shutdown that IsShutDown reports, so an override has to call it
    // for the last check of the test to hold.
    void ShutdownHandler() override { TGameStateHandler::ShutdownHandler(); }

    std::string mAnswer;
};

TEST(ImplementedFormsTest, AGameStateHandlerOfTheDescribedFormAnswersThroughItsBase)
{
    // On the stack and not registered, so no store will try to delete it.
    TFormsStateHandler handler;
    TGameStateHandler& base = handler;
    EXPECT_TRUE(base.SetState("eaten", "1"));
    EXPECT_FALSE(base.SetState("kept", "1"));
    EXPECT_STREQ(base.GetState("score", "12"), "12!");
    EXPECT_TRUE(base.QueryRestartMode() && base.QueryJumpToMenu() && base.QueryMuteGame() && base.QueryPauseGame());
    base.ShutdownHandler();
    EXPECT_TRUE(handler.IsShutDown());
}

// ---- assets, windows and particles ----

class TFormsAsset : public TAsset {
public:
    // The id is the address of this very function, which gives the class a number of its own
    // without a central list. A subclass needs its own ClassId, or it would share its parent's
    // identity.
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TFormsAsset::ClassId); }
    const char* GetTypeName() const override { return "TFormsAsset"; }
    bool IsKindOf(TClassId id) const override { return _IsKindOf(id); }
    // Answers for its own id, then asks the parent. The qualified call bypasses virtual dispatch,
    // so the question moves up the hierarchy instead of coming back here.
    bool _IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
    ~TFormsAsset() override = default;
    void Release() override { mLog += "release "; }
    void Restore() override { mLog += "restore "; }
    bool Process() override
    {
        mLog += "process";
        return true;
    }
    std::string mLog;
};

TEST(ImplementedFormsTest, AnAssetKindOfTheDescribedFormLoadsThroughItsBase)
{
    TFormsAsset asset;
    TAsset& base = asset;
    EXPECT_STREQ(base.GetTypeName(), "TFormsAsset");
    // The object has to answer to its parent's id as well as its own, and through either function.
    EXPECT_TRUE(base.IsKindOf(TAsset::ClassId()) && base._IsKindOf(TFormsAsset::ClassId()));
    base.Release();
    base.Restore();
    EXPECT_TRUE(base.Process());
    // One string holds all three calls, so their order is checked together with their arrival.
    EXPECT_EQ(asset.mLog, "release restore process");
}

// A game window: it overrides the operations the game's windows override.
class TFormsWindow : public TWindow {
public:
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TFormsWindow::ClassId); }
    const char* GetTypeName() const override { return "TFormsWindow"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    // The reverse of the asset above: here IsKindOf holds the test and this one forwards to it.
    // Either way both give the same answer.
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }
    ~TFormsWindow() override = default;
    bool OnNewParent() override { return true; }
    void Init(TWindowStyle& style) override
    {
        // The parent reads the style; this class only adds its log entry. Without the parent's
        // passes the window would not get the name "probe".
        TWindow::Init(style);
        mLog += "init ";
    }
    void PostChildrenInit(TWindowStyle& style) override
    {
        TWindow::PostChildrenInit(style);
        mLog += "post-init ";
    }
    void Draw() override { mLog += "draw "; }
    void PostDraw() override { mLog += "post-draw "; }
    // True only for null, the message the test sends.
    bool OnMessage(TMessage* message) override { return message == nullptr; }
    bool OnTaskAnimate() override
    {
        mLog += "animate ";
        return true;
    }
    // The answer depends on the point, so a true result shows that the coordinates arrived intact.
    // The same goes for the next two.
    bool OnMouseDown(TPoint const& point) override { return point.x == 1; }
    bool OnMouseUp(TPoint const& point) override { return point.x == 1; }
    bool OnMouseMove(TPoint const& point) override { return point.x == 1; }
    bool OnMouseLeave() override { return true; }
    void OnFlagsChanged() override { mLog += "flags "; }

    std::string mLog;
};

TEST(ImplementedFormsTest, AWindowOfTheDescribedFormIsInitialisedAndDrivenThroughItsBase)
{
    lua_State* L = luaL_newstate();
    // luaL_dostring gives 0 on success and leaves the returned table on the Lua stack, where
    // TLuaTable picks it up.
    ASSERT_EQ(luaL_dostring(L, "return { name = 'probe', x = 3, y = 4, w = 30, h = 10 }"), 0);
    {
        // The inner scope destroys the window, the style and the table, in that order, before
        // lua_close frees the Lua state they rest on.
        TLuaTable table(L);
        TWindowStyle style(&table);
        TFormsWindow window;
        TWindow& base = window;
        EXPECT_STREQ(base.GetTypeName(), "TFormsWindow");
        // For a window GetCast gives a plain pointer; for the sprite further down it gives a
        // shared one.
        EXPECT_EQ(base.GetCast<TFormsWindow>(), &window);
        EXPECT_TRUE(base._IsKindOf(TWindow::ClassId()));
        // As the window script makes a window: both passes are due, then run through the base.
        base.SetFlags(base.GetFlags() | TWindow::kWindowNeedsInit | TWindow::kWindowNeedsPostInit);
        // Drops whatever construction and the flag change have logged, so the expected text starts
        // with "init".
        window.mLog.clear();
        base.Init(style);
        base.PostChildrenInit(style);
        EXPECT_EQ(window.GetName(), str("probe"));
        EXPECT_TRUE(base.OnNewParent());
        base.Draw();
        base.PostDraw();
        EXPECT_TRUE(base.OnTaskAnimate());
        const TPoint point(1, 2);
        EXPECT_TRUE(base.OnMouseDown(point) && base.OnMouseUp(point) && base.OnMouseMove(point) && base.OnMouseLeave());
        EXPECT_TRUE(base.OnMessage(nullptr));
        base.OnFlagsChanged();
        // The mouse and message calls write nothing here; their answers were checked above.
        EXPECT_EQ(window.mLog, "init post-init draw post-draw animate flags ");
    }
    lua_close(L);
}

// A sprite of the game's own drawing, as its effect sprites are.
class TFormsSprite : public TSprite {
public:
    TFormsSprite() : TSprite(3) {}
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TFormsSprite::ClassId); }
    const char* GetTypeName() const override { return "TFormsSprite"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TSprite::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }
    ~TFormsSprite() override = default;
    // Records the depth instead of drawing, so the sprite needs no renderer.
    void Draw(TDrawSpec const& parent, int depth) override { mDrawn.push_back(depth); }

    std::vector<int> mDrawn;
};

TEST(ImplementedFormsTest, ASpriteOfTheDescribedFormIsDrawnThroughItsBase)
{
    // Held by a shared pointer because GetCast on a sprite answers with one.
    const auto sprite = std::make_shared<TFormsSprite>();
    const std::shared_ptr<TSprite> base = sprite;
    EXPECT_EQ(base->GetCast<TFormsSprite>(), sprite);
    EXPECT_STREQ(base->GetTypeName(), "TFormsSprite");
    EXPECT_TRUE(base->_IsKindOf(TSprite::ClassId()));
    // The depth has to reach the override unchanged, exactly once.
    base->Draw(TDrawSpec(), TSprite::kWholeTree);
    EXPECT_EQ(sprite->mDrawn, std::vector<int>{TSprite::kWholeTree});
}

// A data source of the particle script, as the game's emitters are.
class TFormsEmitter : public TParticleFunction {
public:
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TFormsEmitter::ClassId); }
    const char* GetTypeName() const override { return "TFormsEmitter"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }
    ~TFormsEmitter() override = default;
    void InitFrame() override {}
    // Has to agree with the number of values Process pushes, here the two of mValue.
    int GetReturnSize(int operandCount, const uint8_t* operandSizes) const override { return 2; }
    bool Process(TParticleState& particle, TParticleMachineState& machine) override
    {
        ++mProcessed;
        // Hands on the machine's own answer, so a push that fails is not reported as success.
        return machine.Push(mValue, 2);
    }

    // Two values, one for each coordinate of the position the script sets from this source.
    float mValue[2] = {7, 9};
    int mProcessed = 0;
};

TEST(ImplementedFormsTest, AParticleFunctionOfTheDescribedFormFeedsAParticle)
{
    TLuaParticleSystem system;
    TFormsEmitter emitter;
    // Registered before the script is loaded, because the script refers to the source by this
    // name.
    EXPECT_EQ(system.RegisterDataSource(str("dFormsLocus"), &emitter), -1);
    // Sets room for two particles and takes each one's starting position from the emitter.
    ASSERT_TRUE(system.Load(str("SetNumParticles(2); pPosition:Init(dFormsLocus)")));
    system.CreateParticles(1);
    EXPECT_EQ(system.GetParticleCount(), 1);
    // One particle was created, so the source was asked once; loading the script and the unused
    // second place did not run it.
    EXPECT_EQ(emitter.mProcessed, 1);
    // The cast to the base makes the call the way the engine does, with only the base type known.
    EXPECT_TRUE(static_cast<TParticleFunction&>(emitter)._IsKindOf(TParticleFunction::ClassId()));
}

} // namespace
