// T3dAnimation: the 3D branch of the animations, which a skeleton asks for bone poses;
// TSkeletalAnimation: evenly spaced key poses (rotation, translation, scale) per animated bone
// over a duration, sampled with one frame rate for all channels. Built from p3d messages or
// by the COLLADA reader; immutable once built.
#pragma once
#include "core/quat.h"
#include "core/vec.h"
#include "render/animation.h"

#include <memory>
#include <vector>

namespace CV50 {

class T3dAnimation : public TAnimation {
public:
    static TClassId ClassId();
    const char* GetTypeName() const override { return "T3dAnimation"; }

    // The pose of the bone with that id at the time (seconds); false, outputs untouched, when
    // the animation does not drive that bone.
    virtual bool GetBoneAtTime(const str& boneId, float time, TQuat& rotation, TVec3& translation,
                               TVec3& scale) const = 0;
    virtual float GetFPS() const = 0;

protected:
    explicit T3dAnimation(const str& name) : TAnimation(name) {}
    bool IsOwnKind(TClassId id) const override { return id == ClassId() || TAnimation::IsOwnKind(id); }
};

// The keys of one bone; key k of the three lists belongs to one instant.
struct TAnimationChannel {
    explicit TAnimationChannel(str boneId) : mBoneName(std::move(boneId)) {}

    str mBoneName; // the id of the bone the channel drives
    std::vector<TQuat> mRotations;
    std::vector<TVec3> mTranslations;
    std::vector<TVec3> mScales;

    // The number of complete keys (the shortest of the three lists).
    size_t NumKeys() const;
};

class TSkeletalAnimation : public T3dAnimation {
public:
    TSkeletalAnimation(const str& name, const std::vector<TAnimationChannel>& channels, float duration);

    // Builds an animation from a p3d message and registers it as baseName<animname>. Empty,
    // with an "ERROR: " line, when a channel's three key lists differ in length.
    static std::shared_ptr<TSkeletalAnimation> Create(const str& baseName, const CvProtoBuf::SkeletalAnimation& message);

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TSkeletalAnimation"; }
    bool Process() override { return GetLoadState() == kLoaded; }
    float GetDuration() const override { return mDuration; }
    void CopyToP3dAnimation(CvProtoBuf::SkeletalAnimation& message) const override;

    // The time is clamped to 0 … duration; between keys the rotation is slerped and the
    // translation and scale blended linearly; past the last key the last one holds. A
    // channel of one key, or an animation of duration 0, holds its first key.
    bool GetBoneAtTime(const str& boneId, float time, TQuat& rotation, TVec3& translation,
                       TVec3& scale) const override;
    // Key count of the first channel with more than one key, over the duration.
    float GetFPS() const override;
    unsigned NumFrames() const;

    const std::vector<TAnimationChannel>& GetChannels() const { return mChannels; }

protected:
    bool IsOwnKind(TClassId id) const override { return id == ClassId() || T3dAnimation::IsOwnKind(id); }

private:
    std::vector<TAnimationChannel> mChannels;
    float mDuration;
};

} // namespace CV50
