// The shop tutorial's frames and steps. Nothing counts the step timer down: only SkipFrame
// puts it below 0, so a waiting frame moves on when the player asks.
#include "shop/tutorial_shop.h"

#include "framework/utils.h"
#include "shop/shop_button.h"
#include "shop/upgrades_list.h"

#include <tinyxml.h>

using CV50::str;

// ---- TTutorial_Shop ----

void TTutorial_Shop::OnStart()
{
    // Advance refills the step timer from mFrameTime, so both start from the same value.
    mFrameTime = mStepTimer = kFrameTime;
    if (mList)
        mList->SetEnableUpgrades(false);
}

void TTutorial_Shop::OnEnd()
{
    if (mList)
        mList->SetEnableUpgrades(true);
}

void TTutorial_Shop::Advance()
{
    ++mCurrentFrame;
    mStepTimer = mFrameTime;
}

void TTutorial_Shop::Aim()
{
    TSHShopButton const* target = mList ? mList->ShowAffordable() : nullptr;
    mAimed = target != nullptr;
    // The position is copied once, so the arrow does not follow the strip when it is rolled later.
    mAim = target ? target->GetPosition() : CV50::TVec2();
}

TTutorial::sArrows TTutorial_Shop::GetArrows() const
{
    sArrows arrows = TTutorial::GetArrows();
    // Only the x of the arrow's tip is replaced; its height and its start stay as the frame
    // defines them, and a frame without a first arrow is left alone.
    if (mCurrentFrame == kPurchaseFrame && mAimed && arrows.mFirst)
        arrows.mFirstEnd.x = mAim.x;
    return arrows;
}

void TTutorial_Shop::Process()
{
    if (mCurrentFrame == 0) {
        if (mList) {
            mList->RollLeft();
            mList->RollLeft();
        }
        mCurrentFrame = 1;
    }
    // Read once before the switch, so a timer refilled by a step counts only from the next call.
    const bool timerOut = mStepTimer < 0.0f;
    switch (mCurrentFrame) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        if (timerOut)
            Advance();
        break;
    case 6:
        if (timerOut) {
            mStepTimer = mFrameTime;
            if (mList)
                mList->SetEnableUpgrades(true);
            // Frame 7 is set first and swapped for frame 11 when Aim finds no target. The list is
            // unlocked either way.
            mCurrentFrame = kPurchaseFrame;
            // Once: the player may roll the strip to look around while the frame waits.
            Aim();
            if (!mAimed)
                mCurrentFrame = kNothingToBuyFrame;
        }
        break;
    case kPurchaseFrame:
        // The timer plays no part here: only a purchase moves this frame on.
        if (mList && mList->IsBought())
            Advance();
        break;
    // Passes straight on at the next call, without waiting for the player.
    case 8: Advance(); break;
    case 9:
    case kNothingToBuyFrame:
        if (timerOut) {
            mCurrentFrame = kLeaveFrame;
            mStepTimer = mFrameTime;
            RunScreenLua(str("EnableContinue();"));
        }
        break;
    case kLeaveFrame:
        if (timerOut)
            mCurrentFrame = mFrameCount + 1;
        break;
    default: break;
    }
}

// ---- TTutorialCollection ----

TTutorialCollection::TTutorialCollection() : mShop(new TTutorial_Shop) {}

TTutorialCollection::~TTutorialCollection()
{
    delete mShop;
}

TTutorial_Shop* TTutorialCollection::GetTutorial(str const& name)
{
    if (name.view() != "shop")
        return nullptr;
    const TiXmlElement* element = TTutorial::Element(name);
    if (!element)
        return nullptr;
    // The same object is set up again on each request; the collection owns it, so callers must not
    // delete it.
    mShop->Init(element);
    return mShop;
}
