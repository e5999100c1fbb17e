// TLRSimpleGranny: the work cycle from the ticket to the dish set down on a place.
#include "restaurant/simple_granny.h"

#include "render/animated_sprite.h"
#include "render/animated_texture.h"

// Runs a granny's work as a state machine in which each state change sets her pictures, what she
// carries and where she heads. Update hands the current state, the two timers and whether a place
// is free to NextCarryState, and SetWorkState does the entry work for the state it returns. The
// order matters: kPreparing fills mCurProduct and kToPlace fills mTargetPlace, and kBack uses both
// to hand the dish over.
TLRSimpleGranny::TLRSimpleGranny(int timeIndex) : TLRStandGranny(timeIndex, 3, 2) {}

TLRSimpleGranny::~TLRSimpleGranny() = default;

void TLRSimpleGranny::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    ReadStandGranny(level, root, mPreparing);
    mWorkOffset = buildRead::Pair(root, "offset_granny_work", buildRead::kOffset, buildRead::kOffset,
                                  buildRead::Or{CV50::TVec2()});
    mSettingDown.SetLength(buildRead::Float(root, "install_time", buildRead::kDuration));
    SetWorkState(kIdle);
}

void TLRSimpleGranny::SetWorkState(eWorkState state)
{
    switch (state) {
    case kIdle:
        mPreparing.Reset();
        mSettingDown.Reset();
        mCurProduct = kProductNone;
        mTargetPlace = nullptr;
        ShowGranny(mStand, "main");
        mCarried->SetVisible(false);
        mPrepared->SetVisible(false);
        break;
    case kPreparing: {
        // Needs a waiting ticket, since front() on an empty list is undefined. The ticket stays in
        // the list until kReady erases it.
        mCurProduct = mTickets.front();
        mGranny->SetTexture(mWork);
        mCarried->SetVisible(false);
        mPrepared->SetVisible(true);
        const auto prepared = mPreparedTextures.find(mCurProduct);
        mPrepared->SetTexture(prepared != mPreparedTextures.end() ? prepared->second : nullptr);
        CarryPicture(mCurProduct);
        const bool fast = Darla() >= 2;
        mPrepared->Play(CV50::str(fast ? "work1" : "work"));
        mGranny->Play(CV50::str(fast ? "work_fast" : "work"));
        PlayProductSound(mPreparingSounds, mCurProduct);
        break;
    }
    case kReady:
        ShowGranny(mBring, "bring_dish");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(true);
        mTickets.erase(mTickets.begin());
        UpdateWorkTickets();
        break;
    case kToPlace:
        mTargetPlace = GetFreePlace();
        ShowGranny(mBring, "bring_dish");
        mPrepared->SetVisible(false);
        mCarried->SetVisible(true);
        PlayProductSound(mReadySounds, mCurProduct);
        // She walks along the row at her working height: with mPos (100, 200), a place offset x of
        // 40 and a work offset y of -5, the target is (140, 195).
        mTarget = CV50::TVec2(mPos.x + mTargetPlace->offset.x, mPos.y + mWorkOffset.y);
        break;
    case kSettingDown:
        ShowGranny(mBring, "bring_dish");
        mCarried->SetVisible(true);
        break;
    case kBack:
        mTargetPlace->object->SetProduct(mCurProduct);
        // From now on she rests at the working offset, along the row of places.
        mTarget = Plus(mPos, mWorkOffset);
        ShowGranny(mReturn, "move_back");
        mCarried->SetVisible(false);
        mPrepared->SetVisible(false);
        break;
    case kNew: break;
    }
    mWorkState = state;
}

void TLRSimpleGranny::Update(float dt)
{
    UpdateWork(dt);
}

void TLRSimpleGranny::UpdateWork(float dt)
{
    // SetWorkState runs only on a change, so a ticket is erased and a sound started once per
    // entry, not once per frame.
    const auto next = eWorkState(NextCarryState(mWorkState, dt, mPreparing, mSettingDown, GetFreePlace() != nullptr));
    if (next != mWorkState)
        SetWorkState(next);
}
