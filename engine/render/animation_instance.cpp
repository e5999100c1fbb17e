// TAnimationInstance and T2dAnimationInstance: time keeping on the clock, the key-frame step
// loop, the key-frame actions and the Lua key frames.
#include "render/animation_instance.h"

#include "assets/asset_faults.h"
#include "core/clock.h"
#include "core/debug.h"
#include "core/decimal.h"
#include "render/animated_texture.h"
#include "render/animation_script.h"
#include "render/container_file.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

namespace CV50 {

namespace {

// Animation time processed by one update.
constexpr int32_t kMaxStepMs = 200;
// Key frames passed in one go without any of them taking time: more means the timeline loops
// through jumps, switches or Lua alone and would never let the frame finish.
constexpr int kMaxTimelessSteps = 10000;

// A number from Lua as an integer, clamped into range (NaN as 0).
int32_t AnimLuaInt(double value)
{
    if (std::isnan(value))
        return 0;
    return int32_t(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

// ---- TAnimationInstance ----

TAnimationInstance::TAnimationInstance(std::shared_ptr<TAnimation> animation, std::shared_ptr<TClock> clock)
    : mAnimation(std::move(animation)), mClock(std::move(clock))
{
    if (!mClock) {
        mClock = TClock::Create();
        mClock->Start();
    }
    mStartMark = ClockMs();
}

uint32_t TAnimationInstance::ToMs(float seconds)
{
    const double ms = double(seconds) * 1000.0;
    if (!(ms > 0))
        return 0;
    return ms >= 4294967296.0 ? UINT32_MAX : uint32_t(ms);
}

uint32_t TAnimationInstance::ClockMs() const
{
    return mClock ? mClock->GetTime() : 0;
}

uint32_t TAnimationInstance::GetTimeMs()
{
    return (mPaused ? mPauseMark : ClockMs()) - mStartMark;
}

float TAnimationInstance::GetCurrentAnimTime()
{
    const uint32_t now = ClockMs();
    if (now < mStartMark)
        return 0;
    const float seconds = float(now - mStartMark) / 1000.0f;
    const float duration = mAnimation ? mAnimation->GetDuration() : 0.0f;
    return std::clamp(seconds, 0.0f, std::max(duration, 0.0f));
}

void TAnimationInstance::Update()
{
    // A clock set back restarts the time from there.
    const uint32_t now = ClockMs();
    if (now < mStartMark)
        mStartMark = now;
}

void TAnimationInstance::Pause(bool pause)
{
    if (pause == mPaused)
        return;
    const uint32_t now = ClockMs();
    if (pause) {
        mPauseMark = now;
    } else {
        mStartMark += now - mPauseMark;
        mPauseMark = 0;
    }
    mPaused = pause;
}

void TAnimationInstance::SetTime(float seconds)
{
    const uint32_t now = ClockMs();
    mStartMark = now - ToMs(seconds);
    if (mPaused)
        mPauseMark = now;
}

void TAnimationInstance::Reset()
{
    mAnimation.reset();
    mPauseMark = 0;
    mPaused = false;
    mStartMark = ClockMs();
}

// ---- T2dAnimationInstance ----

const T2dKeyFrame T2dAnimationInstance::mNullKeyframe;

T2dAnimationInstance::T2dAnimationInstance(std::shared_ptr<TAnimation> animation, std::shared_ptr<TClock> clock)
    : TAnimationInstance(animation, std::move(clock))
{
    // Lua sees the identity, so it counts rather than shows an address.
    static std::atomic<uint32_t> counter{0};
    mId = ++counter;
    mTimeline = animation ? animation->GetCast<T2dAnimation>() : nullptr;
    mLastTime = GetTimeMs();
}

T2dAnimationInstance::~T2dAnimationInstance()
{
    if (!mLuaReady)
        return;
    if (TAnimationScript* script = TAnimationScript::Get())
        script->Run(str::getFormatted("gAnimData[ '%s' ]=nil;", GetLuaId()));
}

std::shared_ptr<T2dAnimationInstance> T2dAnimationInstance::Create(std::shared_ptr<TAnimation> animation,
                                                                   std::shared_ptr<TClock> clock)
{
    return std::make_shared<T2dAnimationInstance>(std::move(animation), std::move(clock));
}

str T2dAnimationInstance::GetLuaId() const
{
    return str::getFormatted("0x%08x", mId);
}

void T2dAnimationInstance::SetAnimation(std::shared_ptr<TAnimation> animation)
{
    mTimeline = animation ? animation->GetCast<T2dAnimation>() : nullptr;
    TAnimationInstance::SetAnimation(std::move(animation));
}

void T2dAnimationInstance::SetAnimClock(std::shared_ptr<TClock> clock)
{
    const float seconds = GetTime();
    TAnimationInstance::SetAnimClock(std::move(clock));
    SetTime(seconds);
}

void T2dAnimationInstance::SetTime(float seconds)
{
    TAnimationInstance::SetTime(seconds);
    mPlaying = true;
    mIndex = 0;
    mCarry = 0;
    mLastTime = GetTimeMs();
    if (seconds != 0)
        qnWriteDbg(str("Corvane doesn't support arbitrary time offsets within a keyframed animation; rewinding."));
}

void T2dAnimationInstance::Pause(bool pause)
{
    const bool wasPaused = IsPaused();
    TAnimationInstance::Pause(pause);
    if (!wasPaused || pause || GetKeyFrame().mTime != kKeyTimePause)
        return;
    if (++mIndex >= GetNumFrames()) {
        mIndex = std::max(GetNumFrames() - 1, 0);
        mPlaying = false;
        return;
    }
    mCarry = -RunActions();
}

std::shared_ptr<TAnimatedTexture> T2dAnimationInstance::GetNewTexture()
{
    return std::move(mNewTexture);
}

const T2dKeyFrame& T2dAnimationInstance::GetKeyFrame() const
{
    if (!mTimeline || mIndex < 0 || mIndex >= GetNumFrames())
        return mNullKeyframe;
    return mTimeline->GetKeyFrames()[size_t(mIndex)];
}

int T2dAnimationInstance::GetNumFrames() const
{
    return mTimeline ? int(mTimeline->GetKeyFrames().size()) : 0;
}

int32_t T2dAnimationInstance::FrameTime(int32_t time) const
{
    if (!mTimeline)
        return 0;
    // Kept positive, so that every step through a lasting key frame uses up time.
    return int32_t(std::min<uint32_t>(mTimeline->GetFrameTime(time, mDefaultTime), INT32_MAX));
}

bool T2dAnimationInstance::SwitchToTimeline(const str& name)
{
    std::shared_ptr<T2dAnimation> timeline;
    std::shared_ptr<TAnimatedTexture> newTexture;
    if (name.find('<') >= 0) {
        newTexture = TAnimatedTexture::Get(TContainerFile::GetContainerName(name), false);
        if (newTexture)
            timeline = newTexture->Get2dAnimation(TContainerFile::GetContainedName(name));
    } else if (mTimeline) {
        if (const std::shared_ptr<TAnimatedTexture> texture = mTimeline->GetTexture())
            timeline = texture->Get2dAnimation(name);
    }
    if (!timeline)
        return false;
    if (newTexture)
        mNewTexture = newTexture;
    SetAnimation(timeline);
    mIndex = -1;
    mTextureFrame = -1;
    mRestart = true;
    return true;
}

int T2dAnimationInstance::Finish()
{
    if (mIndex != GetNumFrames())
        return 0;
    mIndex = GetNumFrames() - 1;
    mPlaying = false;
    return 1;
}

int T2dAnimationInstance::CheckActions()
{
    const T2dKeyFrame& keyFrame = GetKeyFrame();
    switch (keyFrame.mKind) {
    case kKeyShowFrame:
    case kKeyHold: {
        if (keyFrame.mKind == kKeyShowFrame)
            mTextureFrame = keyFrame.mFrame;
        if (keyFrame.mTime == kKeyTimePause) {
            Pause(true);
            return 1;
        }
        const int32_t time = mTimeline ? FrameTime(keyFrame.mTime) : 0;
        return time ? time : 1;
    }
    case kKeyJump: {
        mIndex = TKeyFramedAnimation::JumpIndex(keyFrame.mArgument).value_or(-1);
        if (mIndex < 0 || mIndex >= GetNumFrames()) {
            NameFault(str::getFormatted("jumpto key frame %d, which it does not have; it goes to key frame 0", mIndex));
            mIndex = 0;
        }
        return Finish();
    }
    case kKeySwitch:
        if (SwitchToTimeline(keyFrame.mArgument))
            return 1;
        NameFault(str::getFormatted("switchtotimeline \"%s\" names no timeline; passed over", keyFrame.mArgument));
        // Passed over, as a comment is, so that it is not met again at once.
        ++mIndex;
        return Finish();
    case kKeyLua:
        return RunLuaKeyFrame();
    case kKeyComment:
        ++mIndex;
        return Finish();
    default:
        return Finish();
    }
}

int T2dAnimationInstance::RunActions()
{
    // A jump, a failed switch or a comment acts on nothing but its key frame: once such steps
    // come back to a key frame they passed, they go round it for ever. The key frame met at every
    // doubling of the steps is remembered, so a loop is caught within twice its length (Brent's
    // method) instead of after the step limit, with its messages written a few times and not
    // thousands. A Lua key frame may act differently each time its script runs: where there is a
    // script, it starts the watch afresh.
    bool seen = false;
    const T2dAnimation* seenTimeline = nullptr;
    int32_t seenIndex = -1;
    int lap = 1, sinceSeen = 0;
    for (int step = 0; step < kMaxTimelessSteps; ++step) {
        if (GetKeyFrame().mKind == kKeyLua && TAnimationScript::Get()) {
            seen = false;
            lap = 1;
            sinceSeen = 0;
        } else if (seen && seenTimeline == mTimeline.get() && seenIndex == mIndex) {
            break;
        } else if (++sinceSeen >= lap) {
            seen = true;
            seenTimeline = mTimeline.get();
            seenIndex = mIndex;
            lap *= 2;
            sinceSeen = 0;
        }
        if (const int length = CheckActions())
            return length;
    }
    StopTimelessLoop();
    return 1;
}

void T2dAnimationInstance::StopTimelessLoop()
{
    NameFault(str("loops through key frames that take no time; stopped"));
    mPlaying = false;
}

str T2dAnimationInstance::ShownName() const
{
    if (!mTimeline)
        return str();
    const std::shared_ptr<TAnimatedTexture> texture = mTimeline->GetTexture();
    return texture ? str::getFormatted("%s<%s>", texture->GetName(), mTimeline->GetName()) : mTimeline->GetName();
}

void T2dAnimationInstance::NameFault(const str& what) const
{
    qnWriteFaultOnce("ERROR: Animation " + ShownName() + ": " + what);
}

void T2dAnimationInstance::CheckLuaInit()
{
    if (mLuaReady)
        return;
    TAnimationScript* script = TAnimationScript::Get();
    if (script && script->Run(str::getFormatted("gAnimData[ '%s' ] = { defaultframetime = %d; stack={}; }",
                                                GetLuaId(), mDefaultTime)))
        mLuaReady = true;
}

int T2dAnimationInstance::RunLuaKeyFrame()
{
    if (mPendingJump) {
        mPendingJump = false;
        mIndex = mPendingKeyFrame;
        // Waiting on the last key frame ends the timeline as passing it does.
        return mIndex == GetNumFrames() ? Finish() : CheckActions();
    }
    int next = mIndex + 1;
    CheckLuaInit();
    const T2dKeyFrame& keyFrame = GetKeyFrame();
    TAnimationCommands commands;
    if (TAnimationScript* script = TAnimationScript::Get())
        commands = script->RunKeyFrame(
            str::getFormatted("thisAnim = gAnimData[ '%s' ] ; thisAnim.current={ a='%s', kf=%d }; %s", GetLuaId(),
                              ShownName(), mIndex, keyFrame.mArgument));

    int result = 0;
    if (commands.mDefaultTime != TAnimationCommands::kNone)
        mDefaultTime = AnimLuaInt(commands.mDefaultTime);
    if (commands.mSwitchToTimeline.bytes()) {
        if (SwitchToTimeline(commands.mSwitchToTimeline)) {
            result = 1;
            next = -1;
        } else {
            NameFault(str::getFormatted("switchtotimeline \"%s\" from its Lua names no timeline",
                                        commands.mSwitchToTimeline));
        }
    }
    if (commands.mJumpTo.bytes()) {
        // A key frame's number read whole ("12abc" is a name), else a key frame's name.
        const std::optional<int> number = WholeInt(commands.mJumpTo.view());
        next = number ? *number : mTimeline ? mTimeline->GetKeyFrameByName(commands.mJumpTo) : -1;
        if (next < 0 && !number)
            NameFault(str::getFormatted("jumpto \"%s\" is neither a key frame's number nor its name; it stops there",
                                        commands.mJumpTo));
    }
    if (commands.mDelay != TAnimationCommands::kNone) {
        mPendingKeyFrame = next;
        next = mIndex;
        mPendingJump = true;
        const int32_t delay = AnimLuaInt(commands.mDelay);
        if (delay == kKeyTimePause) {
            Pause(true);
            result = 1;
        } else {
            result = FrameTime(delay);
        }
    }
    if (commands.mTextureFrame != TAnimationCommands::kNone) {
        if (!mPendingJump) {
            mPendingKeyFrame = next;
            next = mIndex;
            mPendingJump = true;
        }
        mTextureFrame = AnimLuaInt(commands.mTextureFrame);
        if (commands.mDelay == TAnimationCommands::kNone)
            result = FrameTime(kKeyTimeDefault);
    }
    mIndex = next;
    if (next == GetNumFrames()) {
        result = 1;
        mIndex = GetNumFrames() - 1;
        mPlaying = false;
    }
    return result;
}

void T2dAnimationInstance::StartKeyFrame()
{
    mTextureFrame = 0;
    mCarry = 0;
    mCarry = -RunActions();
}

void T2dAnimationInstance::Update()
{
    TAnimationInstance::Update();
    const uint32_t now = GetTimeMs();
    if (now == mLastTime && mIndex != -1)
        return;
    // Each turn after the first follows a timeline switch, which takes no time: timelines that
    // switch to each other (or one to itself) would go round for ever within this update.
    for (int turn = 0; mPlaying && !IsPaused(); ++turn) {
        if (turn == kMaxTimelessSteps) {
            StopTimelessLoop();
            return;
        }
        bool started = false;
        if (mIndex == -1) {
            mIndex = 0;
            started = true;
        } else if (mTextureFrame == -1) {
            started = true;
        }
        if (started) {
            StartKeyFrame();
            if (mRestart) {
                mRestart = false;
                continue;
            }
        }
        int32_t delta = std::min(int32_t(now - mLastTime), kMaxStepMs);
        bool restart = false;
        while (!restart) {
            if (!mPlaying || delta + mCarry < 0) {
                mLastTime = now;
                mCarry += delta;
                return;
            }
            // A key frame that lasts is left here; the ones without time moved on by their action.
            const T2dKeyFrame& keyFrame = GetKeyFrame();
            const bool lasting = keyFrame.mKind != kKeyJump && keyFrame.mKind != kKeySwitch &&
                                 keyFrame.mKind != kKeyLua && keyFrame.mTime != kKeyTimePause;
            if (lasting && ++mIndex >= GetNumFrames()) {
                mIndex = GetNumFrames() - 1;
                mPlaying = false;
                return;
            }
            delta += mCarry;
            mCarry = 0;
            mCarry = -RunActions();
            if (IsPaused()) {
                mRestart = false;
                return;
            }
            if (mRestart) {
                mRestart = false;
                restart = true;
            }
        }
    }
}

} // namespace CV50
