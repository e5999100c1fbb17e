// TLRGranny: her burners read from their files, the work cycle and the quality errand that
// interrupts it.
#include "restaurant/granny.h"

#include "framework/build_read.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/button.h"
#include "restaurant/primus.h"
#include "restaurant/source.h"

#include <vector>

// Runs the cook's two state machines over the burners she serves. The work machine leads from a
// queued ticket through preparing, waiting for a burner, carrying, setting down and walking back:
// NextCarryState in the base class picks the next state and SetWorkState performs the entry into
// it. The quality machine takes precedence, so while an errand is on, Update advances it alone and
// the work state waits. Both walk by setting mTarget and calling MoveGranny. Init must have built
// the burners and read the textures before either runs.
TLRGranny::TLRGranny(int burnerLevel) : mBurnerLevel(burnerLevel) {}

TLRGranny::~TLRGranny() = default;

void TLRGranny::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    // She cooks at her burners, at least one, each built from the file its element names.
    const CV50::str levelName = CV50::str::getFormatted("level%d", mBurnerLevel);
    for (const TiXmlElement* element = buildRead::Child(level, "primus"); element;
         element = buildRead::Next(element, "primus")) {
        const CV50::str file = buildRead::Text(element, "file");
        const CV50::TVec2 offset = buildRead::Pair(element, "offset", buildRead::kOffset, buildRead::kOffset);
        const TiXmlElement* burnerRoot = file.bytes() ? buildRead::AnyRoot(file) : nullptr;
        // An element without a file name, or whose file gives no root, adds no burner; the loop
        // goes on to the next one.
        if (!burnerRoot)
            continue;
        auto primus = std::make_unique<TLRPrimus>();
        primus->Init(buildRead::Child(burnerRoot, levelName), burnerRoot);
        primus->GetQualityButton().mEvent.Subscribe(MakeDelegate(this, &TLRGranny::OnPrimusButton));
        mBurners.push_back({std::move(primus), offset});
    }
    ReadGranny(root);
    mPreparing.SetLength(buildRead::Float(root, "cooking_time", buildRead::kDuration));
    mInstalling.SetLength(buildRead::Float(root, "install_time", buildRead::kDuration));
    mQualityTime.SetLength(buildRead::Float(root, "quality_time", buildRead::kDuration));
    // ReadGranny has to come first, because entering idle shows the stand texture it loads. The
    // work state is set before the errand state, since kNoErrand shows mWorkState again and that
    // would still be kNew.
    SetWorkState(kIdle, false);
    SetQualityState(kNoErrand);
}

void TLRGranny::SetPosition(const CV50::TVec2& p)
{
    PlaceGranny(p);
    for (const sPrimus& burner : mBurners)
        burner.primus->SetPosition(Plus(p, burner.offset));
    TLRObject::SetPosition(p);
}

void TLRGranny::SetLayer(int layer)
{
    // On layer 20 the table is at 20, she is at 21, her tickets are at 22, the buttons at 23 and
    // the burners at 30.
    LayerGranny(layer, layer + 3, layer + 2);
    for (const sPrimus& burner : mBurners)
        burner.primus->SetLayer(layer + 10);
    TLRObject::SetLayer(layer);
}

void TLRGranny::GetChildObjects(std::vector<TLRObject*>& children)
{
    for (const sPrimus& burner : mBurners) {
        children.push_back(burner.primus.get());
        burner.primus->GetChildObjects(children);
    }
    AppendOrderButtons(children);
}

void TLRGranny::OnPrimusButton(TLRButton* button)
{
    for (const sPrimus& burner : mBurners)
        if (&burner.primus->GetQualityButton() == button) {
            // Stored before the state changes, since kToQuality takes its target from this burner.
            mQualityPrimus = burner.primus.get();
            SetQualityState(kToQuality);
        }
}

void TLRGranny::Ready(eProduct ticket, std::set<eProduct>& ready) const
{
    // The ticket is the raw product, while the set receives what the burner makes of it. Two
    // burners with the same result add it once.
    for (const sPrimus& burner : mBurners)
        if (burner.primus->IsRawType(ticket))
            ready.insert(burner.primus->WhatCook(ticket));
}

TLRPrimus* TLRGranny::GetFreePrimus() const
{
    for (const sPrimus& burner : mBurners)
        if (burner.primus->IsEmpty() && !burner.primus->IsWork())
            return burner.primus.get();
    return nullptr;
}

// With appearanceOnly the pictures of a state are shown again after an errand without repeating
// its effects: no ticket is removed, no burner is started and no interval is reset.
void TLRGranny::SetWorkState(eWorkState state, bool appearanceOnly)
{
    switch (state) {
    case kIdle:
        if (!appearanceOnly) {
            // She passes through idle between two dishes, so each starts with both intervals at
            // zero, while an errand in between leaves their progress alone.
            mPreparing.Reset();
            mInstalling.Reset();
            mCurProduct = kProductNone;
            mInstallPrimus = nullptr;
        }
        ShowGranny(mStand, "main");
        mCarried->SetVisible(false);
        mPrepared->SetVisible(false);
        break;
    case kPreparing: {
        // The ticket is only read here and stays queued until kReady, so it still counts towards
        // the capacity while she prepares it.
        if (!appearanceOnly)
            mCurProduct = mTickets.front();
        mGranny->SetTexture(mWork);
        mPrepared->SetVisible(true);
        mCarried->SetVisible(false);
        const auto prepared = mPreparedTextures.find(mCurProduct);
        // A product without a picture clears the texture, so the previous dish does not stay on
        // the table.
        mPrepared->SetTexture(prepared != mPreparedTextures.end() ? prepared->second : nullptr);
        mPrepared->Play(CV50::str("main"));
        CarryPicture(mCurProduct);
        mGranny->Play(CV50::str(Darla() >= 2 ? "work_fast" : "work"));
        PlayProductSound(mPreparingSounds, mCurProduct);
        break;
    }
    case kReady:
        if (!appearanceOnly) {
            mTickets.erase(mTickets.begin());
            UpdateWorkTickets();
        }
        ShowGranny(mBring, "bring_dish");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(true);
        break;
    case kToBurner:
        if (!appearanceOnly) {
            // NextCarryState leaves kReady only when GetFreePrimus has found a burner in the same
            // update, so the result is not null. She walks along x alone: a burner at (300, 80)
            // with her at y 200 gives the target (300, 200).
            mInstallPrimus = GetFreePrimus();
            mTarget = CV50::TVec2(mInstallPrimus->GetPosition().x, mGrannyPos.y);
        }
        ShowGranny(mBring, "bring_dish");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(true);
        break;
    case kInstalling:
        ShowGranny(mBring, "bring_dish");
        mCarried->SetVisible(true);
        break;
    case kBack:
        if (!appearanceOnly) {
            // The burner starts once the setting down is over. mCurProduct still names the dish,
            // although its ticket left the queue in kReady.
            mInstallPrimus->Run(mCurProduct);
            mTarget = Plus(mPos, mGrannyOffset);
        }
        ShowGranny(mReturn, "move_back");
        mCarried->SetVisible(false);
        mPrepared->SetVisible(false);
        break;
    case kNew: break;
    }
    mWorkState = state;
}

void TLRGranny::SetQualityState(eQualityState state)
{
    switch (state) {
    case kNoErrand:
        mQualityTime.Reset();
        mQualityPrimus = nullptr;
        SetWorkState(mWorkState, true);
        break;
    case kToQuality:
        mTarget = CV50::TVec2(mQualityPrimus->GetPosition().x, mGrannyPos.y);
        [[fallthrough]];
    case kAtQuality:
        ShowGranny(mReturn, "main");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(false);
        break;
    case kFromQuality:
        // The quality is given as she turns to leave, after the full wait at the burner. The
        // pointer is still needed here, so it is cleared only in kNoErrand.
        mQualityPrimus->SetQuality(true);
        mTarget = Plus(mPos, mGrannyOffset);
        ShowGranny(mReturn, "main");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(false);
        break;
    }
    mQualityState = state;
}

void TLRGranny::Update(float dt)
{
    if (mQualityState != kNoErrand)
        UpdateQuality(dt);
    else
        UpdateWork(dt);
}

void TLRGranny::UpdateWork(float dt)
{
    // The work states take their values from the carry states, so the number converts straight
    // back. Entering only on a change keeps her timeline from restarting every frame.
    const auto next = eWorkState(NextCarryState(mWorkState, dt, mPreparing, mInstalling, GetFreePrimus() != nullptr));
    if (next != mWorkState)
        SetWorkState(next, false);
}

void TLRGranny::UpdateQuality(float dt)
{
    switch (mQualityState) {
    case kToQuality:
        if (MoveGranny(dt))
            SetQualityState(kAtQuality);
        break;
    case kAtQuality:
        // Answering a request is the player's errand, not the kitchen's work: it goes on while the
        // day is held, as her walks do.
        mQualityTime.Advance(dt);
        if (mQualityTime.Elapsed())
            SetQualityState(kFromQuality);
        break;
    case kFromQuality:
        if (MoveGranny(dt))
            SetQualityState(kNoErrand);
        break;
    case kNoErrand: break;
    }
}

void TLRGranny::FilterProducts(TLROrder& order) const
{
    TLROrder kept;
    // A product one of her buttons offers is kept only while she is idle and a burner is free.
    // Products she does not offer pass through, and one that already has a ticket is dropped in
    // either case.
    const bool free = GetFreePrimus() && mWorkState == kIdle;
    for (int value = 1; value <= kProductDirtyGlass; ++value) {
        const auto product = eProduct(value);
        if (!order.FindProduct(product) || HasTicket(product))
            continue;
        bool offered = false;
        for (const sTrigger& button : mTriggers)
            offered = offered || button.trigger->GetProductType() == product;
        if (!offered || free)
            kept.AddToOrder(product);
    }
    order = kept;
}
