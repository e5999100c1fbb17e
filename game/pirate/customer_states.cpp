// TPSCustomer: entering states, the frame, the mood in hearts, reactions, the noise of the noisy
// guest and the female celebrity, and the male celebrity's photo.
#include "pirate/customer.h"

#include "framework/bezier_function_union.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "pirate/cloud.h"
#include "pirate/customer_item.h"
#include "pirate/kitchen_processor.h"
#include "pirate/place_holder.h"
#include "pirate/plate.h"
#include "pirate/score_sys.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "shell/metrics.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

namespace {

bool CustomerGamePaused()
{
    TUtils* utils = TUtils::GetInstance();
    return utils && utils->GetTimer(TUtils::kGameTimer).IsPaused();
}

TLevelData* CustomerRecord()
{
    TUserData* user = TUserData::GetInstance();
    return user ? &user->mCurrentRecord : nullptr;
}

bool CustomerApprenticeActive()
{
    const TLevelData* record = CustomerRecord();
    return record && record->mApprenticeActive;
}

// States that keep the state they interrupted in mOldState.
bool IsCustomerReaction(int state)
{
    return state == TPSCustomer::kGlad || state == TPSCustomer::kNoise || state == TPSCustomer::kHearNoise ||
           state == TPSCustomer::kHearHearts || state == TPSCustomer::kPhoto;
}

} // namespace

int TPSCustomer::EffectiveState() const
{
    const bool interrupted =
        mState == kStandGlad || mState == kGlad || mState == kNoise || mState == kHearNoise || mState == kHearHearts;
    return interrupted ? mOldState : mState;
}

void TPSCustomer::SaveOldState()
{
    if (!IsCustomerReaction(mState))
        mOldState = mState;
}

bool TPSCustomer::BodyPlaying() const
{
    return mBody->IsPlaying(0);
}

void TPSCustomer::SetState(int state)
{
    if (CustomerGamePaused() || state == mState)
        return;
    if (mState == kPhoto)
        mMoodFrozen = false;
    EnterState(state);
    mState = state;
    // A guest leaving its table is nobody's neighbour any more.
    if (state == kLeaveHappy || state == kLeaveAngry) {
        if (!TPSPlaceHolder::GetInstance())
            TPSPlaceHolder::Create();
        TPSPlaceHolder::GetInstance()->UpdateCustomerLinks();
    }
    ChangeTexture();
}

void TPSCustomer::Penalty()
{
    if (!mCountsPenalty)
        return;
    if (TPSScoreSys* scores = TPSScoreSys::GetInstance()) {
        if (GetColor() == 0)
            scores->AddVipPenalty(GetPosition());
        else
            scores->AddPenalty(GetPosition());
    }
}

void TPSCustomer::ExitRecord(bool fromLine)
{
    if (TStatistics* statistics = TStatistics::GetInstance())
        statistics->CustomerLeft(fromLine, mHearts);
    TMetrics::CustomerExit(mGroupSize, 0, mHearts, mTimeTotal, mTimeQueue, mTimeMenu, mTimeDish, mTimeDessert, mTimePay,
                           mHeartsGained);
}

void TPSCustomer::ClearBubble()
{
    mCloud->Hide();
    mCloud->SetItem(sPSItemInfo(), false);
}

void TPSCustomer::EnterState(int state)
{
    TLevelData* record = CustomerRecord();
    switch (state) {
    case kAppear:
        for (CV50::TSprite* sprite : {static_cast<CV50::TSprite*>(mBody.get()), static_cast<CV50::TSprite*>(mMask.get()),
                                      static_cast<CV50::TSprite*>(mMood.get())}) {
            sprite->GetDrawSpec().mAlpha = 0.0f;
            sprite->SetVisible(true);
        }
        if (mType == kCelebrity)
            if (TStatistics* statistics = TStatistics::GetInstance())
                statistics->CelebAppeared();
        break;
    case kLeaveLine:
        ExitRecord(true);
        mMood->SetVisible(false);
        Penalty();
        if (record)
            ++record->mCustomersLostOnQueue;
        fx::PlaySound(CV50::str("audio/sfx/game/person_exit_angry.ogg"));
        break;
    case kWait:
        PSSprites::Place(*mMood, mStandMoodOff);
        mStandWait.Reset();
        break;
    case kOver:
    case kOverEnd:
    case kStandGlad: mOldState = kWait; break;
    case kDirectorNoise:
        if (mState != kStandGlad && mState != kDirectorNoise)
            SaveOldState();
        break;
    case kPreview:
        mSitWait.Reset();
        PSSprites::Place(*mMood, mSitMoodOff);
        break;
    case kGlad:
        SaveOldState();
        if (mHappySound)
            fx::PlaySound(CV50::str("audio/sfx/game/person_happy.ogg"));
        mHappySound = true;
        break;
    case kReadMenu: mSitRead.Reset(); break;
    case kWaitOrder:
        ChangeOrder();
        MakeOrder();
        mCloud->Show();
        mSitWait.Reset();
        break;
    case kWaitDessert:
        mCloud->SetItem(sPSItemInfo(), false);
        mCloud->SetItem(sPSItemInfo(PSCode::kDessert), false);
        mCloud->Show();
        mItem->SetItem(PSCode::kDessert);
        mDessertWait.Reset();
        break;
    case kEatDessert: EnterEating(mEatDessertTime); break;
    case kEatDish: EnterEating(mEatDishTime); break;
    case kEatChili: EnterEating(mEatChiliTime); break;
    case kEatSuperChili: EnterEating(mEatSuperChiliTime); break;
    case kEatSnack: EnterEating(mEatDonutTime); break;
    case kEatYoghurt: EnterEating(mEatYoghurtTime); break;
    case kDrink: EnterEating(mEatDrinkTime); break;
    case kNoise:
        SaveOldState();
        mEffectTimer = 0.2f;
        mNoiseActive.Reset();
        break;
    case kHearNoise:
    case kHearHearts: SaveOldState(); break;
    case kPhoto:
        mMoodFrozen = true;
        mPlate->SetEating(false);
        mPhotoDone = true;
        SaveOldState();
        if (mType == kCelebrity) {
            mPhotoActive.Reset();
            mNoiseDelay.Reset();
            if (mPhotoPartnerDown == 1) {
                mCloud->SetItem(sPSItemInfo(), false);
                mCloud->SetItem(sPSItemInfo(PSCode::kPhoto), false);
                mCloud->Show();
            }
        }
        break;
    case kPay:
        mCloud->Hide();
        mSitWait.Reset();
        mMoney->SetVisible(true);
        mMoney->Play(CV50::str("main"));
        if (mHearts >= mMoodForBonus && mBonus != 0) {
            if (!mBonusShown) {
                ShowBonusPicture();
                if (mBonusCurve)
                    mBonusCurve->Start(true);
                mBonusShown = true;
                if (TStatistics* statistics = TStatistics::GetInstance())
                    statistics->PowerupAppeared();
            }
        } else {
            mBonus = 0;
        }
        break;
    case kLeaveHappy:
        mMoney->Stop();
        mMoney->SetVisible(false);
        if (mBonusShown && mBonusBigCurve)
            mBonusBigCurve->Start(true);
        mCloud->Hide();
        mMood->SetVisible(false);
        fx::PlaySound(CV50::str("audio/sfx/game/person_exit_happy.ogg"));
        ExitRecord(false);
        if (record)
            ++record->mCustomersServed;
        break;
    case kLeaveAngry:
        mMoney->Stop();
        mMoney->SetVisible(false);
        // Also when the hearts ran out in a reaction that interrupted the wait for the order:
        // an order left open would be cooked for an empty seat.
        if (EffectiveState() == kWaitOrder)
            if (TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance())
                kitchen->RemoveOrder(GetItem().code);
        // A portion promised to a guest who leaves unserved goes back to the others.
        FreeDishDayOrder();
        mCloud->Hide();
        mMood->SetVisible(false);
        if (mCountsPenalty) {
            Penalty();
            if (record)
                ++record->mCustomersLostOnTable;
        }
        fx::PlaySound(CV50::str("audio/sfx/game/person_exit_angry.ogg"));
        ExitRecord(false);
        break;
    case kGone: mPlate->SetItem(0, false); [[fallthrough]];
    case kGoneDirty:
        for (CV50::TSprite* sprite : {static_cast<CV50::TSprite*>(mBody.get()), static_cast<CV50::TSprite*>(mMask.get()),
                                      static_cast<CV50::TSprite*>(mLegs.get()), static_cast<CV50::TSprite*>(mLegsMask.get()),
                                      static_cast<CV50::TSprite*>(mMood.get())})
            sprite->SetVisible(false);
        break;
    default: break;
    }
}

void TPSCustomer::AddTimes(float dt)
{
    const int s = EffectiveState();
    if (s > kLeaveAngry)
        return;
    mTimeTotal += dt;
    if (s <= kPreview)
        mTimeQueue += dt;
    else if (s == kReadMenu)
        mTimeMenu += dt;
    else if (s == kPay)
        mTimePay += dt;
    else if (s == kWaitDessert)
        mTimeDessert += dt;
    else if (s == kWaitOrder)
        mTimeDish += dt;
}

void TPSCustomer::LeaveWhenNoHearts()
{
    if (mHearts > 0)
        return;
    mHearts = 0;
    if (mState <= kPay && mState != kLeaveLine)
        SetState(mState <= kPreview ? kLeaveLine : kLeaveAngry);
}

void TPSCustomer::Update(float dt)
{
    AddTimes(dt);
    LeaveWhenNoHearts();
    if (CustomerGamePaused() || dt == 0.0f || mState == kGone || mState == kCreated)
        return;
    UpdateCelebrityMale(dt);
    UpdateCelebrityFemale(dt);
    UpdateCellGuy(dt);
    UpdateAnger();
    UpdateHearts(dt);
    mCloud->Update(dt);
    mPlate->Update(dt);
    StepState(dt);
    if (mMoodCase == 2 && mState != kGoneDirty && mState != kGone) {
        mAngrySoundTimer -= dt;
        if (mAngrySoundTimer <= 0.0f) {
            mAngrySoundTimer = mSoundAngryDelay;
            fx::PlaySound(CV50::str("audio/sfx/game/person_angry.ogg"));
        }
    }
    PlaceHandItem();
}

void TPSCustomer::PatienceTick(sTimeInterval& interval, float dt)
{
    interval.Advance(dt);
    if (!interval.Elapsed())
        return;
    DecreaseMood(1);
    interval.Reset();
}

void TPSCustomer::StepState(float dt)
{
    switch (mState) {
    case kAppear:
        if (!Appear(dt))
            SetState(kWait);
        break;
    case kLeaveLine:
    case kLeaveHappy:
    case kLeaveAngry:
        if (!Disappear(dt))
            SetState(HasDirtyDish() ? kGoneDirty : kGone);
        break;
    case kWait:
    case kOver: PatienceTick(mStandWait, dt); break;
    case kOverEnd:
        PatienceTick(mStandWait, dt);
        if (mState == kOverEnd && !BodyPlaying())
            RestoreOldState();
        break;
    case kStandGlad:
    case kDirectorNoise:
    case kGlad:
        if (!BodyPlaying())
            RestoreOldState();
        break;
    case kPreview: PatienceTick(mSitWait, dt); break;
    case kReadMenu:
        if (!mSitRead.Elapsed()) {
            mSitRead.Advance(dt * (CustomerApprenticeActive() ? mApprenticeReadMenu : 1.0f));
        } else if (!mDenyOrder) {
            fx::PlaySound(CV50::str("audio/sfx/game/person_menu_down.ogg"));
            SetState(kWaitOrder);
        }
        break;
    case kWaitOrder:
        if (mDeliverIncMoodTime >= 0.0f)
            mDeliverIncMoodTime -= dt;
        PatienceTick(mSitWait, dt);
        break;
    case kWaitDessert:
        if (!mDessertWaitFrozen) {
            mDessertWait.Advance(dt);
            if (mDessertWait.Elapsed())
                SetState(kPay);
        }
        break;
    case kEatDessert:
    case kEatDish:
    case kEatChili:
    case kEatSuperChili:
    case kEatSnack:
    case kEatYoghurt:
    case kDrink:
        if (mCurEat) {
            mCurEat->Advance(dt * (CustomerApprenticeActive() ? mApprenticeEat : 1.0f));
            if (mCurEat->Elapsed())
                EndMeal();
        }
        break;
    case kNoise: MakeNoise(dt); break;
    case kHearNoise:
        if (!BodyPlaying()) {
            RestoreOldState();
            DecreaseMood(mNoiseReaction);
        }
        break;
    case kHearHearts:
        if (!BodyPlaying()) {
            RestoreOldState();
            IncreaseMood(mHappyNoiseReaction, true);
        }
        break;
    case kPhoto:
        if (mType == kCelebrity)
            StepPhoto(dt);
        break;
    case kPay:
        if (mPayIncMoodTime >= 0.0f)
            mPayIncMoodTime -= dt;
        if (mRestoreAfterAnger && !BodyPlaying()) {
            ChangeTexture();
            mRestoreAfterAnger = false;
        }
        PatienceTick(mSitWait, dt);
        if (mBonusShown && mBonusCurve)
            AnimateBonus(*mBonusCurve, dt);
        break;
    case kGoneDirty:
        if (mBonusShown && mBonusBigCurve)
            AnimateBonus(*mBonusBigCurve, dt);
        if (GetItem().code == 0) {
            SetState(kGone);
            mBonusPicture->SetVisible(false);
        }
        break;
    default: break;
    }
}

// ---- hearts ----

void TPSCustomer::IncreaseMood(int points, bool quiet)
{
    if (mState == kAppear || mState == kLeaveLine || (mState >= kLeaveHappy && mState <= kGone))
        return;
    mHeartEffects = 3;
    mEffectTimer = 0.2f;
    const int before = mHearts;
    mHearts = std::min(kMaxHearts, mHearts + (points == 0 ? mFastServicePoints : points));
    mHeartsGained += std::max(0, mHearts - before);
    mMood->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (quiet || mState == kOver || mState == kOverEnd || mState == kStandGlad || mState == kGlad || mState == kNoise ||
        mState == kPhoto)
        return;
    SetState(mState > 7 ? kGlad : kStandGlad);
}

void TPSCustomer::IncreaseMoodQuietly(int points)
{
    const bool sound = mHappySound;
    mHappySound = false;
    IncreaseMood(points, false);
    mHappySound = sound;
}

void TPSCustomer::DecreaseMood(int points)
{
    if (mMoodFrozen || mDenyDecreaseMood || mState == kAppear || mState == kLeaveLine || mState == kNoise ||
        mState == kLeaveHappy || mState == kLeaveAngry)
        return;
    mHearts -= points;
    LeaveWhenNoHearts();
    mMood->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (mHearts >= 1 && mMoodCase >= 1 && mState == kPay) {
        // One very angry clip, then the paying picture again.
        const int state = mState;
        const int moodCase = mMoodCase;
        mState = kLeaveAngry;
        mMoodCase = 2;
        ChangeTexture();
        mState = state;
        mMoodCase = moodCase;
        mRestoreAfterAnger = true;
    }
}

void TPSCustomer::UpdateStateCase()
{
    const int before = mMoodCase;
    if (mHearts <= 2) {
        mMoodCase = 2;
    } else {
        mAngrySoundTimer = 0.0f;
        mMoodCase = mHearts <= 4 ? 1 : 0;
    }
    if (mMoodCase != before && mState != kOver && mState != kOverEnd && mState != kStandGlad && mState != kGlad)
        ChangeTexture();
}

void TPSCustomer::DirectorDecreaseMood()
{
    if (mDirectorNoiseReaction == 0)
        return;
    DecreaseMood(mDirectorNoiseReaction);
    SetState(kDirectorNoise);
}

void TPSCustomer::SetOver(bool over)
{
    if (mState == kWait && over)
        SetState(kOver);
    else if (mState == kOver && !over)
        SetState(kOverEnd);
}

// ---- reactions ----

void TPSCustomer::RestoreOldState()
{
    if (mState == kPhoto) {
        mMoodFrozen = false;
        mPlate->SetEating(true);
        SetPosition(mPhotoPartnerDown == 1 ? GetPosition() - mPhotoLeftOff : mSavedPosition, false);
    }
    mState = mOldState;
    mOldState = kOver;
    ChangeTexture();
}

void TPSCustomer::ReceiveNoise()
{
    if (mState == kGlad || (mState >= kNoise && mState <= kPhoto) || mState == kGoneDirty || mState == kGone)
        return;
    if (mNoiseReaction != 0)
        SetState(kHearNoise);
}

void TPSCustomer::ReceiveHappyNoise()
{
    if (mState == kGlad || (mState >= kNoise && mState <= kPhoto) || mState == kGoneDirty || mState == kGone)
        return;
    if (mHappyNoiseReaction != 0)
        SetState(kHearHearts);
}

void TPSCustomer::SetNeighbourUp(TPSCustomer* neighbour)
{
    mNeighbourUp = mType == kCelebrity && !mLeftDir ? nullptr : neighbour;
}

void TPSCustomer::SetNeighbourDown(TPSCustomer* neighbour)
{
    mNeighbourDown = mType == kCelebrity && mLeftDir ? nullptr : neighbour;
}

// ---- noise ----

void TPSCustomer::UpdateCellGuy(float dt)
{
    if (mType != kNoisy || (mState != kWaitOrder && mState != kWaitDessert && mState != kPay))
        return;
    mNoiseDelay.Advance(dt);
    if (!mNoiseDelay.Elapsed())
        return;
    for (TPSCustomer* neighbour : {mNeighbourDown, mNeighbourUp})
        if (neighbour)
            neighbour->ReceiveNoise();
    SetState(kNoise);
}

void TPSCustomer::UpdateCelebrityFemale(float dt)
{
    if (mType != kCelebrityF || (mState != kWaitOrder && mState != kWaitDessert && mState != kPay))
        return;
    mNoiseDelay.Advance(dt);
    if (!mNoiseDelay.Elapsed())
        return;
    for (TPSCustomer* neighbour : {mNeighbourDown, mNeighbourUp})
        if (neighbour)
            neighbour->ReceiveHappyNoise();
    SetState(kNoise);
}

void TPSCustomer::MakeNoise(float dt)
{
    mEffectTimer -= dt;
    if (mEffectTimer <= 0.0f) {
        mEffectTimer = 0.3f;
        const CV50::TVec2 p = GetPosition() + mSitMoodOff;
        const CV50::TVec2 below = p + CV50::TVec2(0.0f, 45.0f);
        if (mType == kCelebrityF) {
            static constexpr float kUp[4][2] = {{-3, -6}, {-15, 0}, {7, -6}, {19, 0}};
            static constexpr float kDown[4][2] = {{-3, 6}, {-15, 0}, {7, 6}, {19, 0}};
            for (const auto& offset : kUp)
                new TFHFXNoise(p, true, mIsHeartGuest, offset[0], offset[1]);
            for (const auto& offset : kDown)
                new TFHFXNoise(below, false, mIsHeartGuest, offset[0], offset[1]);
        } else {
            new TFHFXNoise(p, true, mIsHeartGuest, 0.0f, 0.0f);
            new TFHFXNoise(below, false, mIsHeartGuest, 0.0f, 0.0f);
        }
    }
    if (mNoiseActive.Elapsed()) {
        RestoreOldState();
        mNoiseDelay.Reset();
    } else {
        mNoiseActive.Advance(dt);
    }
}

// ---- the photo ----

void TPSCustomer::UpdateCelebrityMale(float dt)
{
    if (mType != kCelebrity || mPhotoDone)
        return;
    switch (mState) {
    case kReadMenu:
    case kEatDessert:
    case kEatDish:
    case kEatChili:
    case kEatSuperChili:
    case kEatSnack:
    case kEatYoghurt:
    case kPay: break;
    default: return;
    }
    mNoiseDelay.Advance(dt);
    if (!mNoiseDelay.Elapsed())
        return;
    mNoiseDelay.Reset();
    const auto qualifies = [](const TPSCustomer* n) {
        if (!n || n->mType > kBig)
            return false;
        switch (n->mState) {
        case kGlad:
        case kWaitOrder:
        case kWaitDessert:
        case kNoise:
        case kHearNoise:
        case kHearHearts:
        case kPhoto:
        case kGoneDirty:
        case kGone: return false;
        default: return true;
        }
    };
    const bool up = qualifies(mNeighbourUp);
    const bool down = qualifies(mNeighbourDown);
    if (!up && !down)
        return;
    // The guest with fewer hearts; the down neighbour on a tie.
    const bool chooseDown = down && (!up || mNeighbourDown->mHearts <= mNeighbourUp->mHearts);
    mPhotoPartnerDown = chooseDown ? 1 : 0;
    fx::PlaySound(CV50::str("audio/sfx/game/person_shoot.ogg"));
    (chooseDown ? mNeighbourDown : mNeighbourUp)->StartCustomerPhoto(chooseDown, GetPosition());
    StartCelebrityPhoto();
    mPhotoDone = true;
}

void TPSCustomer::StartCustomerPhoto(bool partnerIsDown, CV50::TVec2 celebrityPosition)
{
    SetState(kPhoto);
    if (partnerIsDown) {
        mPhotoPartnerDown = 0;
        mSavedPosition = GetPosition();
        SetPosition(celebrityPosition + mPhotoRightOff, false);
    } else {
        mPhotoPartnerDown = 1;
        SetPosition(GetPosition() + mPhotoLeftOff, false);
        mCloud->SetItem(sPSItemInfo(), false);
        mCloud->SetItem(sPSItemInfo(PSCode::kPhoto), false);
        mCloud->Show();
    }
    SetLayer(mPhotoLayer);
}

void TPSCustomer::StartCelebrityPhoto()
{
    SetState(kPhoto);
    if (mPhotoPartnerDown == 1) {
        SetPosition(GetPosition() + mPhotoLeftOff, false);
    } else {
        mSavedPosition = GetPosition();
        const CV50::TVec2 up = mNeighbourUp ? mNeighbourUp->GetPosition() : GetPosition();
        SetPosition(CV50::TVec2(up.x + mPhotoRightOff.x - mPhotoLeftOff.x, up.y), false);
    }
    SetLayer(mPhotoLayer);
}

TPSCustomer* TPSCustomer::PhotoPartner() const
{
    return mPhotoPartnerDown == 1 ? mNeighbourDown : mNeighbourUp;
}

void TPSCustomer::StepPhoto(float dt)
{
    mPhotoActive.Advance(dt);
    if (!mPhotoActive.Elapsed() || mDenyOrder)
        return;
    ClearBubble();
    RestoreOldState();
    if (TPSCustomer* partner = PhotoPartner()) {
        partner->ClearBubble();
        partner->RestoreOldState();
        partner->SetLayer(mNormalLayer);
    }
    SetLayer(mNormalLayer);
}

void TPSCustomer::TakePhoto()
{
    fx::PlaySound(CV50::str("audio/sfx/game/tansy_shoot.ogg"));
    RestoreOldState();
    ClearBubble();
    IncreaseMoodQuietly(2);
    if (TPSCustomer* partner = PhotoPartner()) {
        partner->ClearBubble();
        partner->RestoreOldState();
        partner->IncreaseMoodQuietly(2);
        partner->SetLayer(mNormalLayer);
    }
    SetLayer(mNormalLayer);
}
