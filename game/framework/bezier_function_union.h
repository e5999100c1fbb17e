// TBezierFunctionUnion: a playback of one curve set along its own time, so that the curves of
// one effect (x, y, alpha, scale ...) stay in step. Call Start before anything else.
#pragma once
#include "core/str.h"

#include <array>
#include <cstddef>

class TBezierFunction;
class TBezierFunctionSet;

class TBezierFunctionUnion {
public:
    // The set is not owned and must outlive the playback; a null set plays as an empty one.
    explicit TBezierFunctionUnion(const TBezierFunctionSet* set);
    virtual ~TBezierFunctionUnion() = default;

    // Stores the loop flag and rewinds to the set's minimum argument.
    void Start(bool loop);
    // A looping playback that reaches the set's maximum argument wraps back once per call.
    void Advance(float dt);
    bool IsComplete() const;
    // The named curve at the playback's time, or the fallback when the set has no such curve.
    float getValue(const CV50::str& name, float fallback) const;
    float GetTime() const { return mTime; }

private:
    // A name this playback was asked for, with its curve (null: the set has none).
    struct sCachedCurve {
        CV50::str name;
        const TBezierFunction* curve = nullptr;
    };
    static constexpr size_t kCacheSize = 8;

    float MinArgument() const;
    float MaxArgument() const;
    // Effects ask for the same few names every frame, most as a new text each time: a name is
    // found again by its text (by its address first, for a caller that keeps it). A reload of the
    // set empties the cache.
    const TBezierFunction* FindCurve(const CV50::str& name) const;

    float mTime = 0;
    const TBezierFunctionSet* mSet;
    bool mLoop = false;
    mutable std::array<sCachedCurve, kCacheSize> mCache;
    mutable size_t mCacheUsed = 0;
    mutable size_t mCacheNext = 0;
    mutable unsigned mCacheReloads = 0;
};
