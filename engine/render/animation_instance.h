// TAnimationInstance: one playback of an animation - its own time on a clock that it can pause.
// T2dAnimationInstance plays a key-framed timeline: each update it advances through the key
// frames by the time that passed (at most 200 ms per update, so a stall slows the animation
// rather than skipping key frames), shows texture frames, waits, pauses, jumps, switches
// timelines (also into other animated textures) and runs key-frame Lua in the window script
// with a small per-instance record in the Lua table "gAnimData". Main thread.
#pragma once
#include "core/str.h"
#include "render/animation.h"

#include <cstdint>
#include <memory>

namespace CV50 {

class TAnimatedTexture;
class TClock;

class TAnimationInstance : public std::enable_shared_from_this<TAnimationInstance> {
public:
    // Without a clock the instance makes and starts one of its own.
    TAnimationInstance(std::shared_ptr<TAnimation> animation, std::shared_ptr<TClock> clock);
    virtual ~TAnimationInstance() = default;
    TAnimationInstance(const TAnimationInstance&) = delete;
    TAnimationInstance& operator=(const TAnimationInstance&) = delete;

    virtual void Update();
    // Seconds since the start, clamped to the animation's duration; the pause is not consulted.
    virtual float GetCurrentAnimTime();
    virtual void SetAnimation(std::shared_ptr<TAnimation> animation) { mAnimation = std::move(animation); }
    virtual void SetAnimClock(std::shared_ptr<TClock> clock) { mClock = std::move(clock); }
    // Pausing twice or resuming twice changes nothing.
    virtual void Pause(bool pause);
    // Seconds since the start, up to the pause while paused.
    virtual float GetTime() { return float(GetTimeMs()) / 1000.0f; }
    virtual void SetTime(float seconds);
    // Drops the animation and starts the time again from now.
    virtual void Reset();

    bool IsPaused() const { return mPaused; }
    const std::shared_ptr<TAnimation>& GetAnimation() const { return mAnimation; }
    // GetTime in whole milliseconds.
    uint32_t GetTimeMs();

    // Seconds as milliseconds: negative as 0, saturating at the largest 32-bit count.
    static uint32_t ToMs(float seconds);

protected:
    uint32_t ClockMs() const;

private:
    std::shared_ptr<TAnimation> mAnimation;
    uint32_t mStartMark = 0;
    uint32_t mPauseMark = 0;
    // Kept apart from the mark, which may be 0 at a pause on a clock at 0.
    bool mPaused = false;
    std::shared_ptr<TClock> mClock;
};

// A playback of a 3D (skeletal) animation with the weight it has in the blend of all the
// instances that pose one model; weight 0 neither advances nor contributes.
class T3dAnimationInstance : public TAnimationInstance {
public:
    T3dAnimationInstance(std::shared_ptr<TAnimation> animation, std::shared_ptr<TClock> clock, float weight = 1)
        : TAnimationInstance(std::move(animation), std::move(clock)), mWeight(weight)
    {
    }

    float GetWeight() const { return mWeight; }
    void SetWeight(float weight) { mWeight = weight; }

private:
    float mWeight;
};

class T2dAnimationInstance : public TAnimationInstance {
public:
    T2dAnimationInstance(std::shared_ptr<TAnimation> animation, std::shared_ptr<TClock> clock);
    ~T2dAnimationInstance() override;

    static std::shared_ptr<T2dAnimationInstance> Create(std::shared_ptr<TAnimation> animation,
                                                        std::shared_ptr<TClock> clock);

    // Advances to the present; once a frame, by the owner.
    void Update() override;
    void SetAnimation(std::shared_ptr<TAnimation> animation) override;
    void SetAnimClock(std::shared_ptr<TClock> clock) override;
    // Resuming on a pause key frame moves on to the next key frame at once.
    void Pause(bool pause) override;
    // Restarts at key frame 0 (other times than 0 are not supported and say so).
    void SetTime(float seconds) override;

    // The texture frame to draw; -1 while no key frame is current.
    int GetCurrentFrame() const { return mTextureFrame; }
    void SetCurrentFrame(int frame) { mTextureFrame = frame; }
    // The texture a switch into another animated texture brought, once; then empty.
    std::shared_ptr<TAnimatedTexture> GetNewTexture();
    // The current key frame, or the null key frame outside the timeline.
    const T2dKeyFrame& GetKeyFrame() const;
    int GetNumFrames() const;
    int GetKeyFrameIndex() const { return mIndex; }
    bool IsPlaying() const { return mPlaying; }
    const std::shared_ptr<T2dAnimation>& GetTimeline() const { return mTimeline; }
    // "name" in the current timeline's texture, or "texture<name>" in another one.
    bool SwitchToTimeline(const str& name);
    // One action of the current key frame: the milliseconds it lasts, or 0 to go on at once
    // with the key frame the index now names.
    int CheckActions();
    // Makes the instance's Lua record once.
    void CheckLuaInit();
    // The "0x%08x" text of the identity that names the Lua record; unique among live instances.
    str GetLuaId() const;

    // Stands for the absence of a key frame: a pause on frame 0.
    static const T2dKeyFrame mNullKeyframe;

private:
    // CheckActions until it answers a length; a timeline that only loops through key frames
    // that take no time is stopped.
    int RunActions();
    // Writes that the timeline loops without time and stops playing.
    void StopTimelessLoop();
    // "picture<timeline>", or the timeline's name alone when it has no texture.
    str ShownName() const;
    // A fault of the timeline's key frames or of its Lua, met each time it plays: one line a run,
    // "ERROR: Animation <picture><<timeline>>: <what>" (assets/asset_faults.h).
    void NameFault(const str& what) const;
    // Sets the index past the end back on the last key frame and stops playing (1); 0 otherwise.
    int Finish();
    int RunLuaKeyFrame();
    // Starts the current key frame: frame 0 until it shows another, its actions run.
    void StartKeyFrame();
    int32_t FrameTime(int32_t time) const;

    std::shared_ptr<T2dAnimation> mTimeline;
    uint32_t mLastTime = 0;
    int32_t mCarry = 0;
    int32_t mIndex = -1;
    int32_t mTextureFrame = -1;
    int32_t mDefaultTime = kKeyTimeDefault;
    bool mPendingJump = false;
    int32_t mPendingKeyFrame = 0;
    bool mPlaying = true;
    bool mLuaReady = false;
    bool mRestart = false;
    std::shared_ptr<TAnimatedTexture> mNewTexture;
    uint32_t mId;
};

} // namespace CV50
