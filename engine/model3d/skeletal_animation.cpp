// Skeletal animations: sampling keys, building from p3d and writing back.
#include "model3d/skeletal_animation.h"
#include "core/debug.h"
#include "model3d/contained_asset.h"
#include "model3d/proto_converters.h"
#include "model3d/skeletalanimation.pb.h"

#include <algorithm>

namespace CV50 {

// Holds key poses per bone, converts them from and to p3d messages and samples them at a given
// time. Create refuses uneven key lists, fills the channels and registers the finished animation;
// CopyToP3dAnimation is the way back. GetBoneAtTime finds a channel by bone id, turns seconds into
// a fractional frame through GetFPS, which rests on NumFrames, and blends the two keys around it.
TClassId T3dAnimation::ClassId()
{
    return reinterpret_cast<TClassId>(&T3dAnimation::ClassId);
}

TClassId TSkeletalAnimation::ClassId()
{
    // The function's own address serves as the id, so it differs from the base class's id. It
    // holds only within the running program and must not be stored.
    return reinterpret_cast<TClassId>(&TSkeletalAnimation::ClassId);
}

size_t TAnimationChannel::NumKeys() const
{
    // The constructor takes channels as they come, so sampling and writing use this count as their
    // bound: lists of 5, 5 and 3 keys give 3, an index range valid in all three.
    return std::min({mRotations.size(), mTranslations.size(), mScales.size()});
}

TSkeletalAnimation::TSkeletalAnimation(const str& name, const std::vector<TAnimationChannel>& channels, float duration)
    : T3dAnimation(name), mChannels(channels), mDuration(duration)
{
    SetLoadState(kLoaded);
}

std::shared_ptr<TSkeletalAnimation> TSkeletalAnimation::Create(const str& baseName,
                                                               const CvProtoBuf::SkeletalAnimation& message)
{
    const str name(message.animname().c_str());
    std::vector<TAnimationChannel> channels;
    channels.reserve(size_t(message.channels_size()));
    for (const CvProtoBuf::SkeletalAnimation_AnimationChannel& in : message.channels()) {
        const int keys = in.rotations_size();
        // One uneven channel refuses the whole animation, and as registration comes last, nothing
        // half-built is registered.
        if (in.translations_size() != keys || in.scales_size() != keys) {
            qnWriteDbg(str::getFormatted(
                "ERROR: TSkeletalAnimation : channel %s of %s has %d rotations, %d translations and %d scales",
                str(in.bonename().c_str()), name, keys, in.translations_size(), in.scales_size()));
            return {};
        }
        TAnimationChannel& channel = channels.emplace_back(str(in.bonename().c_str()));
        channel.mRotations.resize(size_t(keys));
        channel.mTranslations.resize(size_t(keys));
        channel.mScales.resize(size_t(keys));
        for (int i = 0; i < keys; ++i) {
            ReadQuatFromProto(in.rotations(i), channel.mRotations[size_t(i)]);
            ReadVecFromProto(in.translations(i), channel.mTranslations[size_t(i)]);
            ReadVecFromProto(in.scales(i), channel.mScales[size_t(i)]);
        }
    }
    auto animation = std::make_shared<TSkeletalAnimation>(name, channels, message.duration());
    RegisterContainedAsset(baseName, name, animation);
    return animation;
}

void TSkeletalAnimation::CopyToP3dAnimation(CvProtoBuf::SkeletalAnimation& message) const
{
    message.set_animname(GetName().get_utf8());
    message.set_duration(mDuration);
    for (const TAnimationChannel& channel : mChannels) {
        CvProtoBuf::SkeletalAnimation_AnimationChannel& out = *message.add_channels();
        out.set_bonename(channel.mBoneName.get_utf8());
        // Stopping at the complete keys writes three lists of equal length, which is what Create
        // demands when reading them back.
        for (size_t i = 0; i < channel.NumKeys(); ++i) {
            WriteQuatToProto(channel.mRotations[i], *out.add_rotations());
            WriteVecToProto(channel.mTranslations[i], *out.add_translations());
            WriteVecToProto(channel.mScales[i], *out.add_scales());
        }
    }
}

unsigned TSkeletalAnimation::NumFrames() const
{
    // Channels with a single key are passed over because they say nothing about the key spacing.
    for (const TAnimationChannel& channel : mChannels)
        if (channel.mRotations.size() > 1)
            return unsigned(channel.mRotations.size());
    return 0;
}

float TSkeletalAnimation::GetFPS() const
{
    // 30 keys over 2 seconds give 15 frames a second. The duration must be above 0 for a usable
    // rate, which GetBoneAtTime tests before calling.
    return float(NumFrames()) / mDuration;
}

bool TSkeletalAnimation::GetBoneAtTime(const str& boneId, float time, TQuat& rotation, TVec3& translation,
                                       TVec3& scale) const
{
    // If two channels name the same bone, the first one wins.
    const auto found = std::find_if(mChannels.begin(), mChannels.end(),
                                    [&](const TAnimationChannel& c) { return c.mBoneName == boneId; });
    if (found == mChannels.end())
        return false;
    const TAnimationChannel& channel = *found;
    const size_t n = channel.NumKeys();
    // A channel without a complete key has nothing to say about its bone.
    if (n == 0)
        return false;
    time = std::max(std::min(time, mDuration), 0.0f);
    // Without a duration there is no frame rate: the first key holds.
    float frame = n < 2 || !(mDuration > 0) ? 0.0f : GetFPS() * time;
    // A duration too short for a float frame rate makes the frame infinite or undefined: it is
    // held to the keys before it becomes an index.
    frame = frame > 0 ? std::min(frame, float(n - 1)) : 0.0f;
    // With 30 keys over 2 seconds, time 0.5 gives frame 7.5: keys 7 and 8, blended with w = 0.5.
    // Time 2 gives frame 30, held to 29, where i1 equals i0 and the last key is returned as it is.
    const size_t i0 = size_t(frame);
    const size_t i1 = std::min(i0 + 1, n - 1);
    if (i1 == i0) {
        rotation = channel.mRotations[i0];
        translation = channel.mTranslations[i0];
        scale = channel.mScales[i0];
        return true;
    }
    const float w = frame - float(i0);
    rotation = TQuat::Slerp(channel.mRotations[i0], channel.mRotations[i1], w);
    translation = w * channel.mTranslations[i1] + (1 - w) * channel.mTranslations[i0];
    scale = w * channel.mScales[i1] + (1 - w) * channel.mScales[i0];
    return true;
}

} // namespace CV50
