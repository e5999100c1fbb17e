// TLRJuiceGranny: the work cycle from the ticket to the juice left in a blender.
#include "restaurant/juice_granny.h"

#include "render/animated_sprite.h"
#include "render/animated_texture.h"

// Her order buttons lie under her tickets, unlike the other grannies'.
TLRJuiceGranny::TLRJuiceGranny(int timeIndex) : TLRStandGranny(timeIndex, 2, 3) {}

TLRJuiceGranny::~TLRJuiceGranny() = default;

void TLRJuiceGranny::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    // Reading comes first because entering kIdle already uses mWorking, mStand and mCarried.
    ReadStandGranny(level, root, mWorking);
    SetWorkState(kIdle);
}

// Runs the entry actions of a state; UpdateWork decides when to enter it. The cycle is kIdle,
// kToBlender, kWorking, kBack and kIdle again, and mWorkState changes only after the actions have
// run.
void TLRJuiceGranny::SetWorkState(eWorkState state)
{
    switch (state) {
    case kIdle:
        mWorking.Reset();
        mCurProduct = kProductNone;
        ShowGranny(mStand, "main");
        mCarried->SetVisible(false);
        break;
    case kToBlender:
        ShowGranny(mBring, "bring_dish");
        CarryPicture(mTickets.front());
        mCarried->SetVisible(true);
        // The free place is dereferenced without a check, and the front ticket is read above, so
        // kToBlender may be entered only with a ticket waiting and a blender free. UpdateWork
        // tests both just before the call.
        mTargetBlender = GetFreePlace()->object.get();
        // Only x comes from the blender; y is her own standing height, so the walk ends beside it
        // on her row.
        mTarget = CV50::TVec2(mTargetBlender->GetPosition().x, mPos.y + mGrannyOffset.y);
        break;
    case kWorking:
        mCurProduct = mTickets.front();
        mGranny->SetTexture(mWork);
        mCarried->SetVisible(false);
        mTargetBlender->Run(mCurProduct);
        mGranny->Play(CV50::str(Darla() >= 2 ? "work_fast" : "work"));
        PlayProductSound(mPreparingSounds, mCurProduct);
        break;
    case kBack:
        PlayProductSound(mReadySounds, mCurProduct);
        // The blender must be stopped before mTargetBlender is cleared below. mCurProduct still
        // names the juice after the ticket is erased, and lasts until kIdle resets it.
        mTargetBlender->Stop(mCurProduct);
        mTarget = Plus(mPos, mGrannyOffset);
        mTickets.erase(mTickets.begin());
        UpdateWorkTickets();
        ShowGranny(mReturn, "move_back");
        mCarried->SetVisible(false);
        mTargetBlender = nullptr;
        break;
    case kNew: break;
    }
    mWorkState = state;
}

void TLRJuiceGranny::Update(float dt)
{
    UpdateWork(dt);
}

void TLRJuiceGranny::UpdateWork(float dt)
{
    switch (mWorkState) {
    case kIdle:
        if (!mTickets.empty() && GetFreePlace())
            SetWorkState(kToBlender);
        break;
    case kToBlender:
        if (MoveGranny(dt))
            SetWorkState(kWorking);
        break;
    case kWorking:
        if (WorkDone(mWorking, dt))
            SetWorkState(kBack);
        break;
    case kBack:
        if (MoveGranny(dt))
            SetWorkState(kIdle);
        break;
    case kNew: break;
    }
}
