// TBezierFunctionUnion: a null set plays with the bounds of an empty set.
#include "framework/bezier_function_union.h"

#include "framework/bezier_function.h"
#include "framework/bezier_function_set.h"

#include <cstring>

TBezierFunctionUnion::TBezierFunctionUnion(const TBezierFunctionSet* set) : mSet(set) {}

float TBezierFunctionUnion::MinArgument() const
{
    return mSet ? mSet->GetMinArgument() : TBezierFunctionSet::kNoMinArgument;
}

float TBezierFunctionUnion::MaxArgument() const
{
    return mSet ? mSet->GetMaxArgument() : TBezierFunctionSet::kNoMaxArgument;
}

void TBezierFunctionUnion::Start(bool loop)
{
    mLoop = loop;
    // Curves need not begin at 0, so the time starts at the smallest first x of the whole set.
    mTime = MinArgument();
}

void TBezierFunctionUnion::Advance(float dt)
{
    mTime += dt;
    // The overshoot is carried over, which keeps the loop's pace: with bounds 1 and 5, a time of
    // 5.25 becomes 1.25.
    if (mLoop && mTime >= MaxArgument())
        mTime = mTime - MaxArgument() + MinArgument();
}

bool TBezierFunctionUnion::IsComplete() const
{
    return mTime >= MaxArgument();
}

const TBezierFunction* TBezierFunctionUnion::FindCurve(const CV50::str& name) const
{
    if (!mSet)
        return nullptr;
    // A reload may have deleted cached curves, so the cache is emptied before any of its pointers
    // is returned.
    if (mCacheReloads != mSet->GetReloadCount()) {
        mCache = {};
        mCacheUsed = mCacheNext = 0;
        mCacheReloads = mSet->GetReloadCount();
    }
    const char* text = name.get_utf8();
    for (size_t i = 0; i < mCacheUsed; ++i) {
        const char* cached = mCache[i].name.get_utf8();
        if (cached == text || std::strcmp(cached, text) == 0)
            return mCache[i].curve;
    }
    const TBezierFunction* curve = mSet->getFunction(name);
    // A null result is cached too, which spares an absent name the repeated lookup. Slots are
    // refilled in turn: the ninth different name overwrites the first. Texts differing in case
    // take separate slots, though the set finds the same curve for both.
    mCache[mCacheNext] = {name, curve};
    mCacheNext = (mCacheNext + 1) % kCacheSize;
    if (mCacheUsed < kCacheSize)
        ++mCacheUsed;
    return curve;
}

float TBezierFunctionUnion::getValue(const CV50::str& name, float fallback) const
{
    const TBezierFunction* curve = FindCurve(name);
    return curve ? curve->getValue(mTime) : fallback;
}
