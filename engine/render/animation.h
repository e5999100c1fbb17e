// TAnimation: a named, timed animation asset; T2dAnimation: its 2D branch, a list of key
// frames played over an animated texture; TKeyFramedAnimation: the one concrete 2D timeline.
// T2dKeyFrame is one step of a timeline: show a frame, hold, pause, jump, switch timeline, run
// Lua or a comment. Timelines are built by their animated texture and played by instances.
#pragma once
#include "assets/asset.h"
#include "core/str.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace CvProtoBuf {
class SkeletalAnimation;
}

namespace CV50 {

class TAnimatedTexture;

class TAnimation : public TAsset {
public:
    static TClassId ClassId();
    const char* GetTypeName() const override { return "TAnimation"; }
    // Any other kind is asked of the animation that stands behind this one.
    bool IsKindOf(TClassId id) const override;

    // The animation that stands behind this one; none here.
    virtual std::shared_ptr<TAnimation> GetProxy() const { return {}; }
    // Seconds.
    virtual float GetDuration() const = 0;
    // Writes a 3D animation into its p3d message; the 2D animations leave it untouched.
    virtual void CopyToP3dAnimation(CvProtoBuf::SkeletalAnimation&) const {}

    // The animation as a T: itself when of that kind, else what its proxy answers, else empty.
    template <class T>
    std::shared_ptr<T> GetCast()
    {
        if (IsOwnKind(T::ClassId()))
            return std::static_pointer_cast<T>(std::static_pointer_cast<TAsset>(weak_from_this().lock()));
        const std::shared_ptr<TAnimation> proxy = GetProxy();
        return proxy ? proxy->GetCast<T>() : nullptr;
    }

    const str& GetName() const { return mName; }

protected:
    explicit TAnimation(const str& name) : mName(name) {}
    // The class chain of this object itself, without the proxy.
    virtual bool IsOwnKind(TClassId id) const { return id == ClassId() || TAsset::IsKindOf(id); }

private:
    str mName;
};

// Key-frame kinds.
enum EKeyFrameKind : int32_t {
    kKeyShowFrame = 0,
    kKeyJump = 1,
    kKeySwitch = 2,
    kKeyLua = 3,
    kKeyHold = 4,
    kKeyComment = 5,
};

// Key-frame times besides milliseconds.
constexpr int32_t kKeyTimePause = -1;
constexpr int32_t kKeyTimeDefault = -2;

struct T2dKeyFrame {
    int32_t mTime = kKeyTimePause; // ms, or one of the two marks above
    int32_t mFrame = 0;            // texture frame of a show-frame key frame, from 0
    int32_t mKind = kKeyHold;
    str mName;                     // target of jumps by name
    str mArgument;                 // jump target, timeline, Lua text or comment, by kind
};

class T2dAnimation : public TAnimation {
public:
    static TClassId ClassId();
    const char* GetTypeName() const override { return "T2dAnimation"; }

    virtual const std::vector<T2dKeyFrame>& GetKeyFrames() const = 0;
    // The first key frame of exactly that name; -1 when none.
    virtual int GetKeyFrameByName(const str& name) const = 0;
    virtual uint32_t GetDefaultFrameTime() const = 0;
    virtual void SetDefaultFrameTime(uint32_t ms) = 0;
    // The owning animated texture; empty once it is gone.
    virtual std::shared_ptr<TAnimatedTexture> GetTexture() const = 0;

    // A pause lasts 0; the default mark takes defaultTime, and the timeline's own default
    // when that is the default mark too.
    uint32_t GetFrameTime(int32_t time, int32_t defaultTime) const;
    // Jumps, switches and Lua take no time.
    uint32_t GetFrameTime(const T2dKeyFrame& keyFrame, int32_t defaultTime) const;

protected:
    using TAnimation::TAnimation;
    bool IsOwnKind(TClassId id) const override { return id == ClassId() || TAnimation::IsOwnKind(id); }
};

class TKeyFramedAnimation : public T2dAnimation {
public:
    TKeyFramedAnimation(const str& name, uint32_t defaultFrameTime)
        : T2dAnimation(name), mDefaultFrameTime(defaultFrameTime)
    {
    }

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TKeyFramedAnimation"; }

    float GetDuration() const override { return mDuration; }
    const std::vector<T2dKeyFrame>& GetKeyFrames() const override { return mKeyFrames; }
    int GetKeyFrameByName(const str& name) const override;
    uint32_t GetDefaultFrameTime() const override { return mDefaultFrameTime; }
    void SetDefaultFrameTime(uint32_t ms) override;
    std::shared_ptr<TAnimatedTexture> GetTexture() const override { return mTexture.lock(); }

    void AddKeyFrame(const T2dKeyFrame& keyFrame) { mKeyFrames.push_back(keyFrame); }
    void SetTexture(const std::weak_ptr<TAnimatedTexture>& texture) { mTexture = texture; }
    // Once after the key frames were added: jump names become "index;name", then the duration.
    // A jump's argument that is neither a key frame's number (read whole: "2nd" and "12abc" are
    // names) nor a key frame's name is one "ERROR: " line, and the jump goes to key frame 0.
    void ProcessFrames();
    // The key frame a jump's argument gives by number: all of it, or all of it before its ";"
    // ("7", "3;loop"), read whole; nothing for a name.
    static std::optional<int> JumpIndex(const str& argument);
    // The sum of the shown and held key frames' times.
    void CalcDuration();

protected:
    bool IsOwnKind(TClassId id) const override { return id == ClassId() || T2dAnimation::IsOwnKind(id); }

private:
    std::vector<T2dKeyFrame> mKeyFrames;
    float mDuration = 0;
    uint32_t mDefaultFrameTime;
    std::weak_ptr<TAnimatedTexture> mTexture;
};

} // namespace CV50
