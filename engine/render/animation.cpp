// TAnimation, T2dAnimation and TKeyFramedAnimation: class identity through the proxy, the
// frame-time rules, jump names and the duration.
#include "render/animation.h"

#include "core/debug.h"
#include "core/decimal.h"

namespace CV50 {

TClassId TAnimation::ClassId()
{
    return reinterpret_cast<TClassId>(&TAnimation::ClassId);
}

bool TAnimation::IsKindOf(TClassId id) const
{
    // The object's own class chain is asked first, then the proxy, which may pass the question on
    // to a proxy of its own. A chain of proxies must therefore never lead back to its start.
    if (IsOwnKind(id))
        return true;
    const std::shared_ptr<TAnimation> proxy = GetProxy();
    return proxy && proxy->IsKindOf(id);
}

TClassId T2dAnimation::ClassId()
{
    return reinterpret_cast<TClassId>(&T2dAnimation::ClassId);
}

uint32_t T2dAnimation::GetFrameTime(int32_t time, int32_t defaultTime) const
{
    if (time == kKeyTimePause)
        return 0;
    // With a timeline default of 50, the default mark gives 120 when defaultTime is 120, and 50
    // when defaultTime is the mark too. Other negative times would turn into huge unsigned values.
    if (time == kKeyTimeDefault)
        return defaultTime == kKeyTimeDefault ? GetDefaultFrameTime() : uint32_t(defaultTime);
    return uint32_t(time);
}

uint32_t T2dAnimation::GetFrameTime(const T2dKeyFrame& keyFrame, int32_t defaultTime) const
{
    switch (keyFrame.mKind) {
    case kKeyJump:
    case kKeySwitch:
    case kKeyLua:
        return 0;
    // Comments also end up here and get a time; CalcDuration leaves them out by kind.
    default:
        return GetFrameTime(keyFrame.mTime, defaultTime);
    }
}

TClassId TKeyFramedAnimation::ClassId()
{
    return reinterpret_cast<TClassId>(&TKeyFramedAnimation::ClassId);
}

int TKeyFramedAnimation::GetKeyFrameByName(const str& name) const
{
    for (size_t i = 0; i < mKeyFrames.size(); ++i)
        if (mKeyFrames[i].mName == name)
            return int(i);
    return -1;
}

void TKeyFramedAnimation::SetDefaultFrameTime(uint32_t ms)
{
    mDefaultFrameTime = ms;
    // Key frames carrying the default mark change length with this value.
    CalcDuration();
}

std::optional<int> TKeyFramedAnimation::JumpIndex(const str& argument)
{
    const std::string_view text = argument.view();
    return WholeInt(text.substr(0, text.find(';')));
}

void TKeyFramedAnimation::ProcessFrames()
{
    for (T2dKeyFrame& keyFrame : mKeyFrames) {
        // A jump to "loop", the name of key frame 2, becomes "2;loop". Arguments that already
        // start with a number are skipped, so a second run changes nothing.
        if (keyFrame.mKind != kKeyJump || JumpIndex(keyFrame.mArgument))
            continue;
        int index = GetKeyFrameByName(keyFrame.mArgument);
        if (index < 0) {
            qnWriteDbg(str::getFormatted(
                "ERROR: Timeline %s jumps to \"%s\", neither a key frame's number nor its name; it jumps to key frame 0",
                GetName(), keyFrame.mArgument));
            index = 0;
        }
        keyFrame.mArgument = str::getFormatted("%d;%s", index, keyFrame.mArgument);
    }
    CalcDuration();
}

void TKeyFramedAnimation::CalcDuration()
{
    mDuration = 0;
    // A default of 50 with key frames of default time, 100 ms and a pause gives 0.15 seconds.
    // Jumps are not followed, so a loop counts once.
    for (const T2dKeyFrame& keyFrame : mKeyFrames)
        if (keyFrame.mKind == kKeyShowFrame || keyFrame.mKind == kKeyHold)
            mDuration += float(GetFrameTime(keyFrame, kKeyTimeDefault)) / 1000.0f;
}

} // namespace CV50
