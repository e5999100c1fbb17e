// TBezierFunctionUnion: a null set plays with the bounds of an empty set.
#include "framework/bezier_function_union.h"

#include "framework/bezier_function_set.h"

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
    mTime = MinArgument();
}

void TBezierFunctionUnion::Advance(float dt)
{
    mTime += dt;
    if (mLoop && mTime >= MaxArgument())
        mTime = mTime - MaxArgument() + MinArgument();
}

bool TBezierFunctionUnion::IsComplete() const
{
    return mTime >= MaxArgument();
}

float TBezierFunctionUnion::getValue(const CV50::str& name, float fallback) const
{
    return mSet ? mSet->getValue(name, mTime, fallback) : fallback;
}
