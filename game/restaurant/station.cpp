// TLRStation: recipes, the cooking clock, the quality bonus and the progress bar. The
// tutorial can hold a finished station at the steps where the player must act first.
#include "restaurant/station.h"

#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/quality.h"
#include "framework/storage.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/texture.h"
#include "restaurant/day_clock.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"
#include "restaurant/kitchen_tutorial.h"
#include "restaurant/product_names.h"

#include <algorithm>
#include <cmath>

namespace {
// The quality mark pulses for the bonus's last seconds.
constexpr float kQualityPulseSeconds = 5.0f;
} // namespace

// Turns a raw product into a finished one over time and then, if enabled, offers a quality bonus
// that runs out. Run picks the recipe and starts the clock, Update advances it and calls Complete
// when the time is up, and Take empties the station. One slot, mCurProduct, holds the raw product
// during the work and the result afterwards, which is how Complete finds the recipe again. The
// overlay and the progress bar are children of the main sprite, but the quality mark is a separate
// object that must be moved and layered by hand.
TLRStation::TLRStation()
{
    mBlink = kitchenArt::LoopingCurves(kitchenArt::kItemBlinkCurves);
    mSprite = CV50::TAnimatedSprite::Create(0);
    mSprite->SetClock(kitchenArt::GameClock());
    mHighlightSprite = CV50::TAnimatedSprite::Create(1);
    mHighlightSprite->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mHighlightSprite->GetDrawSpec().mAlpha = kitchenArt::kHighlightAlpha;
    mHighlightSprite->SetVisible(false);
    mSprite->AddChild(mHighlightSprite);
    mQualityMark = new cFxQuality;
    mProgress = CV50::TSprite::Create(-1, nullptr);
    mProgress->SetVisible(false);
    mProgress->GetDrawSpec().mFlags = CV50::kDrawSourceRect | CV50::kDrawOwnOrigin;
    mSprite->AddChild(mProgress);
    fx::AddSprite(mSprite);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddSyncObject(this);
}

TLRStation::~TLRStation()
{
    fx::RemoveSprite(mSprite);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveSyncObject(this);
    // The registry deletes the mark at its next clean-up.
    TStorage<cFxQuality>::RequestRemove(mQualityMark);
}

void TLRStation::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    mSprite->SetTexture(kitchenArt::NeededAnimation(level, "texture", true));
    mHighlightSprite->SetTexture(kitchenArt::NeededAnimation(level, "texture", false));
    mName = buildRead::Text(level, "name", buildRead::Or{""});
    mAutorun = buildRead::Flag(level, "autorun", buildRead::Or{false});
    // Cleared first so that a second Init replaces the recipes instead of adding to them.
    mWorks.clear();
    // A station works at least one recipe. The recipes stand together: the first node after them
    // that is no recipe ends the list.
    for (const TiXmlElement* work = buildRead::Child(level, "work"); work; work = buildRead::NextInRun(work, "work"))
        mWorks.push_back({productNames::Read(work, "raw"), productNames::Read(work, "product"),
                          buildRead::Float(work, "time", buildRead::kDuration)});
    mQualityEnabled = buildRead::Flag(level, "quality", buildRead::Or{false});
    mQualityOffset = buildRead::Pair(level, "quality_off", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    // The bonus lasts its time: a station that gives one cannot do without it.
    mQualityTime = mQualityEnabled ? buildRead::Float(level, "quality_decrease_time", buildRead::kDuration)
                                   : buildRead::Float(level, "quality_decrease_time", buildRead::kSeconds, buildRead::Or{0.0f});
    mQualityLayer = buildRead::Int(level, "quality_layer", buildRead::kLayer, buildRead::Or{0});
    mWorkSound = buildRead::Text(level, "work_sound", buildRead::Or{""});
    mReadySound = buildRead::Text(level, "ready_sound", buildRead::Or{""});
    mProgress->SetTexture(kitchenArt::Picture(level, "texture_progress", true));
    const CV50::TVec2 progress =
        buildRead::Pair(level, "texture_progress_pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    // The third matrix row holds the translation, which places the bar relative to the station's
    // sprite, its parent.
    mProgress->GetDrawSpec().mMatrix.m[2][0] = progress.x;
    mProgress->GetDrawSpec().mMatrix.m[2][1] = progress.y;
    PlayAnim(CV50::str("empty"));
}

bool TLRStation::IsRawType(eProduct product) const
{
    return std::any_of(mWorks.begin(), mWorks.end(), [product](const sWork& work) { return work.raw == product; });
}

bool TLRStation::IsProductType(eProduct product) const
{
    return std::any_of(mWorks.begin(), mWorks.end(),
                       [product](const sWork& work) { return work.product == product; });
}

// The reverse of WhatCook. If several recipes give the same product, the first in the list wins.
eProduct TLRStation::WhatNeed(eProduct product) const
{
    for (const sWork& work : mWorks)
        if (work.product == product)
            return work.raw;
    return kProductNone;
}

eProduct TLRStation::WhatCook(eProduct raw) const
{
    for (const sWork& work : mWorks)
        if (work.raw == raw)
            return work.product;
    return kProductNone;
}

void TLRStation::GetWorkProducts(std::set<eProduct>& products) const
{
    for (const sWork& work : mWorks) {
        products.insert(work.raw);
        products.insert(work.product);
    }
}

// With the bonus enabled the countdown is refilled whether the flag is set or cleared; Update lets
// it run only while mQuality is true.
void TLRStation::SetQuality(bool quality)
{
    mQuality = quality;
    mQualityMark->SetVisible(quality);
    if (mQualityEnabled)
        mQualityLeft = mQualityTime;
}

// The product is copied before the slot is cleared. The bonus is dropped here too, so a caller
// that rewards it must ask for it before taking the product.
eProduct TLRStation::Take()
{
    const eProduct product = mCurProduct;
    SetCurProduct(kProductNone);
    SetQuality(false);
    mProgress->SetVisible(false);
    PlayAnim(CV50::str("empty"));
    return product;
}

// A raw product without a recipe is ignored and leaves the station as it was.
void TLRStation::Run(eProduct raw)
{
    const auto work = std::find_if(mWorks.begin(), mWorks.end(), [raw](const sWork& w) { return w.raw == raw; });
    if (work == mWorks.end())
        return;
    mElapsed = 0.0f;
    mWork = true;
    mTime = work->time;
    SetCurProduct(raw);
    PlayAnim(CV50::str("work"));
    fx::PlaySound(mWorkSound);
    mProgress->SetVisible(true);
}

void TLRStation::Complete()
{
    // Pins the clock to the full time, so the bar drawn right after this call does not overshoot:
    // 8.1 of 8 seconds becomes 8.
    mElapsed = mTime;
    mWork = false;
    const eProduct product = WhatCook(mCurProduct);
    // If the slot holds nothing this station can work, the clock has stopped but no product, sound
    // or report follows.
    if (!IsRawType(mCurProduct))
        return;
    SetCurProduct(product);
    PlayAnim(CV50::str("ready"));
    fx::PlaySound(mReadySound);
    if (mQualityEnabled)
        SetQuality(true);
    kitchenTutorial::Report(tutorialSteps::eKitchenReport::kStationDone);
}

void TLRStation::Update(float dt)
{
    if (mHighLighted && mBlink)
        mBlink->Advance(dt);
    Highlight(mHighlightSprite);
    // An automatic run starts from kProductNone and leaves that in the slot while it works, so the
    // IsWork test is needed to keep the clock from restarting every frame. It takes effect only if
    // a recipe has kProductNone as its raw product.
    if (mAutorun && IsEmpty() && !IsWork())
        Run(kProductNone);
    if (mWork) {
        mElapsed += TDayClock::Share(dt);
        if (mElapsed >= mTime)
            Complete();
        UpdateProgress();
    }
    // Runs after the work step, so a bonus granted by Complete loses its first share of time in
    // the same call: 20 seconds with a share of 0.1 leaves 19.9.
    if (mQualityEnabled && mQuality && mQualityLeft >= 0.0f) {
        mQualityLeft -= TDayClock::Share(dt);
        // Sets the pulse only while it is still zero. A 12-second bonus starts pulsing once 7
        // seconds are used up, and one of 5 seconds or less pulses from its first step.
        if (mQualityLeft <= kQualityPulseSeconds && mQualityMark->mPulse == 0.0f)
            mQualityMark->mPulse = 1.0f;
        if (mQualityLeft <= 0.0f) {
            // The fields are cleared directly because SetQuality(false) would refill the
            // countdown. The product stays in the slot and can still be taken, only without its
            // bonus.
            mQualityLeft = 0.0f;
            mQualityMark->SetVisible(false);
            mQuality = false;
        }
    }
}

void TLRStation::Highlight(const std::shared_ptr<CV50::TSprite>& overlay)
{
    // With no blink curves the alpha is zero, so the overlay stays invisible even when
    // highlighted.
    overlay->GetDrawSpec().mAlpha = mBlink ? mBlink->getValue(CV50::str("alpha"), 0.0f) : 0.0f;
    overlay->SetVisible(mHighLighted);
}

void TLRStation::UpdateProgress()
{
    // The share of the time already worked: 2 of 8 seconds gives 0.25. The test avoids dividing by
    // a zero time.
    kitchen::ShowLowerShare(*mProgress, mTime > 0.0f ? mElapsed / mTime : mElapsed, true);
}

void TLRStation::GraphicsSync()
{
    // Only the main sprite was given the game clock, so the overlay copies its frame to keep the
    // glow on the same picture.
    mHighlightSprite->SetCurrentFrame(mSprite->GetCurrentFrame());
}

// Rewinds both sprites and starts the same animation on each, so the overlay matches the station
// from the first frame. The textures must be set before this, as Init does.
void TLRStation::PlayAnim(const CV50::str& name)
{
    mSprite->Stop();
    mSprite->SetCurrentFrame(0);
    mSprite->Play(name);
    mHighlightSprite->SetCurrentFrame(0);
    mHighlightSprite->Play(name);
}

void TLRStation::SetLayer(int layer)
{
    mSprite->SetLayer(layer);
    mQualityMark->SetLayer(layer + mQualityLayer);
    TLRObject::SetLayer(layer);
}

void TLRStation::SetPosition(const CV50::TVec2& position)
{
    kitchenArt::Place(*mSprite, position);
    // The mark's offset is read in Init, so a position set earlier would place it without that
    // offset.
    mQualityMark->SetPosition(CV50::TVec2(position.x + mQualityOffset.x, position.y + mQualityOffset.y));
    TLRObject::SetPosition(position);
}

void TLRStation::SetTint(const CV50::TColor& colour)
{
    // Colours the main sprite's own draw settings; the quality mark's are not touched.
    mSprite->GetDrawSpec().mColor = colour;
}
