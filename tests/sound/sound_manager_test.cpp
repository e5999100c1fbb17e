// The sound manager: notices every second frame and held until the end is heard, callbacks
// exactly once, volumes, killing by group, the system pause and a silent run without a device.
#include "sound/sound_manager.h"

#include "assets/asset_manager.h"
#include "core/platform.h"
#include "sound/ogg_data_source.h"
#include "sound/sound.h"
#include "sound/sound_callback.h"
#include "sound/sound_instance.h"
#include "sound/sound_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CV50;
using namespace soundtest;

class SoundManagerTest : public SoundFolderTest {
protected:
    // Records each call with the frame it came on and the instance's clock at that moment.
    class TRecordingCallBack : public TSoundCallBack {
    public:
        struct Call {
            bool playedToEnd;
            int frame;
            unsigned clock;
        };

        void OnComplete(const std::shared_ptr<TSoundInstance>& instance, bool playedToEnd) override
        {
            mCalls.push_back({playedToEnd, *mFrame, instance->GetTime()});
            if (mOnCall)
                mOnCall(instance);
        }

        const int* mFrame = nullptr;
        std::vector<Call> mCalls;
        std::function<void(const std::shared_ptr<TSoundInstance>&)> mOnCall;
    };

    void SetUp() override
    {
        SoundFolderTest::SetUp();
        TOggDataSource::Register();
        mPlatform = std::make_unique<TPlatform>(nullptr, new TAssetManager);
        AddSound("short_44k_stereo", "short.ogg");
        AddSound("tone_44k_stereo", "tone.ogg");
        mCapture = std::make_unique<TCapture>();
        mManager = std::make_unique<TSoundManager>();
        mCallBack.mFrame = &mFrame;
    }

    void TearDown() override
    {
        mManager.reset();
        mCapture.reset();
        mPlatform.reset();
        SoundFolderTest::TearDown();
    }

    void Frame()
    {
        ++mFrame;
        mManager->OnFrameUpdate();
    }

    // Frames, one per 10 ms of sound heard, until the condition holds.
    bool FramesUntil(const std::function<bool()>& condition)
    {
        return mCapture->RenderUntil([&] {
            Frame();
            return condition();
        });
    }

    std::shared_ptr<TSoundInstance> Play(const char* name, bool loop = false)
    {
        return TSound::Get(str(name), true)->Play(loop);
    }

    std::unique_ptr<TPlatform> mPlatform;
    std::unique_ptr<TCapture> mCapture;
    std::unique_ptr<TSoundManager> mManager;
    TRecordingCallBack mCallBack;
    int mFrame = 0;
};

TEST_F(SoundManagerTest, NoticesArriveEverySecondFrameAndLaterOnesWaitTwoFrames)
{
    const std::shared_ptr<TSoundInstance> instance = Play("sounds/tone.ogg", true);
    ASSERT_NE(instance, nullptr);
    mCallBack.mOnCall = [&](const std::shared_ptr<TSoundInstance>& from) {
        if (mCallBack.mCalls.size() == 1)
            mManager->CallOnNextUpdate({from, &mCallBack, 0});
    };
    mManager->CallOnNextUpdate({instance, &mCallBack, 0});
    for (int i = 0; i < 6; ++i)
        Frame();
    ASSERT_EQ(mCallBack.mCalls.size(), 2u);
    EXPECT_EQ(mCallBack.mCalls[0].frame, 2);
    EXPECT_FALSE(mCallBack.mCalls[0].playedToEnd);
    EXPECT_EQ(mCallBack.mCalls[1].frame, 4);
}

TEST_F(SoundManagerTest, TheEndIsToldOnceWhenTheClockHasReachedTheLength)
{
    struct Case {
        const char* what;
        bool chain;
        bool kill;
    };
    for (const Case& c : {Case{"one sound", false, false}, Case{"a chain", true, false}, Case{"killed", false, true}}) {
        SCOPED_TRACE(c.what);
        mCallBack.mCalls.clear();
        // Alone, 0.25 s: the first fill holds all of it, so the data has ended before the
        // callback is set, and setting it queues the end notice at once. Chained after a
        // 0.8 s sound, the end notice carries the last sound's length.
        const std::shared_ptr<TSoundInstance> instance = Play(c.chain ? "sounds/tone.ogg" : "sounds/short.ogg");
        ASSERT_NE(instance, nullptr);
        if (c.chain)
            instance->AddNextSound(TSound::Get(str("sounds/short.ogg"), true));
        instance->SetCallBack(&mCallBack);
        if (c.kill)
            instance->Kill(0.0f);
        const size_t expected = c.chain ? 2 : 1;
        EXPECT_TRUE(FramesUntil([&] { return mCallBack.mCalls.size() >= expected; }));
        for (int i = 0; i < 20; ++i)
            Frame();
        ASSERT_EQ(mCallBack.mCalls.size(), expected);
        if (c.chain) {
            EXPECT_FALSE(mCallBack.mCalls[0].playedToEnd);
        }
        const TRecordingCallBack::Call& end = mCallBack.mCalls.back();
        EXPECT_TRUE(end.playedToEnd);
        EXPECT_GE(end.clock, 250u);
        if (c.chain) {
            EXPECT_EQ(instance->GetSound(), TSound::Get(str("sounds/short.ogg"), false));
        }
        for (const TRecordingCallBack::Call& call : mCallBack.mCalls)
            EXPECT_EQ(call.frame % 2, 0);
    }
}

TEST_F(SoundManagerTest, ACallBackThatGoesIsNeverCalled)
{
    const std::shared_ptr<TSoundInstance> instance = Play("sounds/short.ogg");
    auto goner = std::make_unique<TRecordingCallBack>();
    instance->SetCallBack(goner.get());
    goner.reset();
    EXPECT_EQ(instance->GetCallBack(), nullptr);
    // The queued notice stays and is dropped at delivery (the sanitizer build sees any call).
    EXPECT_TRUE(FramesUntil([&] { return instance->GetTime() >= 400; }));
    Frame();
    Frame();
}

TEST_F(SoundManagerTest, VolumesCombineMasterAndGroup)
{
    EXPECT_FLOAT_EQ(mManager->GetVolume(5), 1.0f);
    mManager->SetTypeVolume(TSound::kMusic, 0.75f);
    mManager->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(mManager->GetVolumeForSoundGroup(1), 0.375f);
    EXPECT_FLOAT_EQ(mManager->GetVolume(1), 0.375f);
    EXPECT_FLOAT_EQ(mManager->GetVolume(5), 0.5f);
    EXPECT_FLOAT_EQ(mManager->GetVolume(-1), 0.5f);
    EXPECT_FLOAT_EQ(TSoundVolume::Get().GetVolume(1), 0.375f);
    mManager.reset();
    // Without a manager the master volume reads 0 and changes go nowhere.
    EXPECT_FLOAT_EQ(TSoundVolume::Get().GetVolume(-1), 0.0f);
}

TEST_F(SoundManagerTest, KillAllSoundsStopsOneGroupOrAll)
{
    const std::shared_ptr<TSoundInstance> effect = Play("sounds/tone.ogg", true);
    const std::shared_ptr<TSoundInstance> music = Play("sounds/tone.ogg?group=1", true);
    mManager->KillAllSounds(TSound::kMusic);
    EXPECT_TRUE(music->IsKilled());
    EXPECT_FALSE(effect->IsKilled());
    EXPECT_EQ(music.use_count(), 1);
    EXPECT_EQ(effect.use_count(), 2);
    mManager->KillAllSounds(-1);
    EXPECT_TRUE(effect->IsKilled());
    EXPECT_EQ(effect.use_count(), 1);
}

TEST_F(SoundManagerTest, SystemPauseHoldsEveryInstanceAndKeepsTheOwnersPause)
{
    const std::shared_ptr<TSoundInstance> a = Play("sounds/tone.ogg", true);
    const std::shared_ptr<TSoundInstance> b = Play("sounds/tone.ogg", true);
    mManager->SystemPause(true);
    mManager->SystemPause(true);
    EXPECT_TRUE(a->IsSystemPaused());
    b->Pause(true, 0.0f);
    const unsigned clock = a->GetTime();
    mManager->SystemPause(false);
    EXPECT_FALSE(a->IsSystemPaused());
    EXPECT_GE(a->GetTime(), clock);
    // The owner's pause outlasts the system's.
    EXPECT_TRUE(b->IsPaused());
    const unsigned pausedAt = b->GetTime();
    EXPECT_TRUE(mCapture->RenderUntil([&] { return a->GetTime() >= clock + 100; }));
    EXPECT_EQ(b->GetTime(), pausedAt);

    // An instance started while the application is inactive starts when it is active again.
    mManager->SystemPause(true);
    const std::shared_ptr<TSoundInstance> late = Play("sounds/short.ogg");
    EXPECT_TRUE(late->IsSystemPaused());
    EXPECT_EQ(late->GetTime(), 0u);
    mManager->SystemPause(false);
    EXPECT_TRUE(mCapture->RenderUntil([&] { return late.use_count() == 1; }));
}
