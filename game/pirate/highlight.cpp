// TPSHighlight.
#include "pirate/highlight.h"

#include "framework/bezier_function_union.h"
#include "framework/fx_support.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"

namespace {
// Copies added by AddCopy stay hidden until Switch shows them, and Update then writes one shared
// alpha to them. Without a curve they still show, at the steady 0.5 set by AddCopy.
const CV50::str kBlinkCurve(levelSources::kEveryItemBlinkCurves.mFile);
const CV50::str kAlpha("alpha");
} // namespace

TPSHighlight::TPSHighlight() : mCurve(fx::StartCurves(kBlinkCurve)) {}

TPSHighlight::~TPSHighlight() = default;

void TPSHighlight::AddCopy(CV50::TSprite& parent, const std::shared_ptr<CV50::TSprite>& copy)
{
    copy->GetDrawSpec().mAlpha = 0.5f;
    copy->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    copy->SetVisible(false);
    parent.AddChild(copy, false);
    mCopies.push_back(copy);
}

void TPSHighlight::Switch(bool on)
{
    // Switching on again while on leaves the curve running, so repeated calls cannot hold the
    // blink at its start.
    if (on && !mOn && mCurve)
        mCurve->Start(false);
    for (const auto& copy : mCopies)
        copy->SetVisible(on);
    mOn = on;
}

void TPSHighlight::Update(float dt)
{
    if (!mOn || !mCurve)
        return;
    mCurve->Advance(dt);
    const float alpha = mCurve->getValue(kAlpha, 0.5f);
    for (const auto& copy : mCopies)
        copy->GetDrawSpec().mAlpha = alpha;
    // Tested after the alpha is written, so the curve's end value is applied before it starts
    // over.
    if (mCurve->IsComplete())
        mCurve->Start(false);
}
