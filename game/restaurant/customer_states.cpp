// TLRCustomer: the state machine: entering states, the frame, the mood in hearts, reactions,
// the noise of the phone guest and the female celebrity, and the male celebrity's photo.
#include "restaurant/customer.h"

#include "framework/audio_manager.h"
#include "framework/bezier_function_union.h"
#include "framework/fx_particles.h"
#include "framework/random.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/cloud.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer_item.h"
#include "restaurant/dish_visual.h"
#include "restaurant/place_holder.h"
#include "restaurant/score_sys.h"
#include "restaurant/tutorial_manager.h"
#include "shell/metrics.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

namespace {

constexpr float kNoisePause = 0.3f;
constexpr float kNoiseRise = 30.0f;

void CompleteSteps(std::initializer_list<eTutorial> steps)
{
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        for (eTutorial step : steps)
            tutorial->Complete(step);
}

bool GameClockPaused()
{
    TUtils* utils = TUtils::GetInstance();
    return utils && utils->GetTimer(TUtils::kGameTimer).IsPaused();
}

TLevelData* WorkingRecord()
{
    TUserData* user = TUserData::GetInstance();
    return user ? &user->mCurrentRecord : nullptr;
}

bool IsReactionState(int state)
{
    return state == TLRCustomer::kGlad || state == TLRCustomer::kNoise || state == TLRCustomer::kHearNoise ||
           state == TLRCustomer::kHearHappyNoise || state == TLRCustomer::kPhoto;
}

} // namespace

int TLRCustomer::EffectiveState() const
{
    const bool interrupted = mState == kLineGlad || mState == kGlad || mState == kNoise || mState == kHearNoise ||
                             mState == kHearHappyNoise;
    return interrupted ? mPrevState : mState;
}

void TLRCustomer::SavePrevState()
{
    if (!IsReactionState(mState))
        mPrevState = mState;
}

bool TLRCustomer::BodyPlaying() const
{
    return mBody->IsPlaying(0);
}

void TLRCustomer::SetState(int state)
{
    if ((GameClockPaused() && state != kAppear) || state == mState)
        return;
    if (mState == kPhoto)
        mInPhoto = false;
    EnterState(state);
    mState = state;
    ChangeTexture();
    // A guest leaving its table is nobody's neighbour any more.
    if (state == kLeaveHappy || state == kLeaveAngry)
        if (TLRPlaceHolder* holder = TLRPlaceHolder::GetInstance())
            holder->UpdateCustomerLinks();
}

void TLRCustomer::Penalty()
{
    if (!mCountsForPenalty)
        return;
    if (TLRScoreSys* scores = TLRScoreSys::GetInstance()) {
        if (mColor != kColorGray)
            scores->AddPenalty(mPos);
        else
            scores->AddVipPenalty(mPos);
    }
}

void TLRCustomer::ExitRecord()
{
    TMetrics::CustomerExit(mGroupSize, 0, mHearts, mTimeTotal, mTimeLine, mTimeMenu, mTimeDish, mTimeDessert, mTimePay,
                           mHeartsGained);
}

void TLRCustomer::EnterState(int state)
{
    TLevelData* record = WorkingRecord();
    switch (state) {
    case kAppear:
        for (CV50::TSprite* sprite : {static_cast<CV50::TSprite*>(mBody.get()), static_cast<CV50::TSprite*>(mBodyMask.get()),
                                      static_cast<CV50::TSprite*>(mHeartsSprite.get())}) {
            sprite->GetDrawSpec().mAlpha = 0.0f;
            sprite->SetVisible(true);
        }
        if (mKind == kCustomerCelebrity)
            TStatistics::GetInstance()->CelebAppeared();
        break;
    case kLeaveLine:
        TStatistics::GetInstance()->CustomerLeft(true, mHearts);
        ExitRecord();
        mHeartsSprite->SetVisible(false);
        Penalty();
        if (record)
            ++record->mCustomersLostOnQueue;
        PlaySound("audio/sfx/game/person_exit_angry.ogg");
        break;
    case kWait:
        mHeartsSprite->GetDrawSpec().mMatrix.m[2][0] = mStandMoodOff.x;
        mHeartsSprite->GetDrawSpec().mMatrix.m[2][1] = mStandMoodOff.y;
        mStandWait.Reset();
        break;
    case kGreet:
    case kGreetEnd:
    case kLineGlad: mPrevState = kWait; break;
    case kDirectorNoise:
        if (mState != kLineGlad && mState != kDirectorNoise)
            SavePrevState();
        break;
    case kNoise:
        SavePrevState();
        mHeartCountdown = kHeartPause;
        mNoiseActive.Reset();
        break;
    case kPreview:
        mSitWait.Reset();
        mHeartsSprite->GetDrawSpec().mMatrix.m[2][0] = mSitMoodOff.x;
        mHeartsSprite->GetDrawSpec().mMatrix.m[2][1] = mSitMoodOff.y;
        break;
    case kGlad:
        SavePrevState();
        if (mHappySound)
            PlaySound("audio/sfx/game/person_happy.ogg");
        mHappySound = true;
        break;
    case kReadMenu:
        mMenuRead.Reset();
        CompleteSteps({kTutorialGmBegin, kTutorialTtBegin, kTutorialSubHamBegin, kTutorialSubBegin, kTutorialHhEyesBegin,
                  kTutorialHhPastaBegin, kTutorialCelebritySit2, kTutorialCelebritySit, kTutorialLrSoupBegin,
                  kTutorialLrSandwichBegin});
        break;
    case kWaitDish:
        ChangeOrder();
        MakeOrder();
        mCloud->Show();
        mSitWait.Reset();
        CompleteSteps({kTutorialGmSit, kTutorialTtPreWants, kTutorialTtSit, kTutorialSubHamSit, kTutorialSubSit,
                  kTutorialHhEyesSit, kTutorialHhPastaSit, kTutorialLrSoupSit, kTutorialLrSandwichSit});
        break;
    case kWaitDessert:
        mCloud->SetItem(TLROrder(kProductDessert, kProductNone, kProductNone, kProductNone, kProductNone));
        mCloud->Show();
        mItem->SetProduct(kProductDessert);
        mDessertWait.Reset();
        break;
    case kEatDessert: EnterEating(state, mEatDessert); break;
    case kEatDish: EnterEating(state, mEatDish); break;
    case kEatChili: EnterEating(state, mEatChili); break;
    case kEatDonut: EnterEating(state, mEatDonut); break;
    case kDrink: EnterEating(state, mEatDrink); break;
    case kHearNoise:
        if (mState != kHearNoise)
            SavePrevState();
        break;
    case kHearHappyNoise: SavePrevState(); break;
    case kPhoto:
        CompleteSteps({kTutorialCelebrityOrder});
        mInPhoto = true;
        mPlate->StopEat();
        mPhotoTaken = true;
        SavePrevState();
        if (mKind == kCustomerCelebrity) {
            mPhotoActive.Reset();
            mNoiseDelay.Reset();
        }
        break;
    case kWaitPay:
        mCloud->Hide();
        mSitWait.Reset();
        mMoney->SetVisible(true);
        mMoney->Play(CV50::str("main"));
        mPlate->SetScale(0.75f);
        if (mHearts >= mMoodForBonus && mBonus != kBonusNone) {
            if (!mBonusShown)
                PutUpBonus(true);
        } else {
            mBonus = kBonusNone;
        }
        break;
    case kLeaveHappy:
        mMoney->Stop();
        mMoney->SetVisible(false);
        if (mBonusShown && mBonusClose)
            mBonusClose->Start(true);
        mCloud->Hide();
        mHeartsSprite->SetVisible(false);
        PlaySound("audio/sfx/game/person_exit_happy.ogg");
        TStatistics::GetInstance()->CustomerLeft(false, mHearts);
        ExitRecord();
        if (record)
            ++record->mCustomersServed;
        break;
    case kLeaveAngry:
        mMoney->Stop();
        mMoney->SetVisible(false);
        // Also when the hearts ran out during a reaction that interrupted the wait for the
        // dish: an order left open would be cooked and served to an empty seat.
        if (EffectiveState() == kWaitDish)
            if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
                cooking->RemoveOrder(mOrder);
        mCloud->Hide();
        mHeartsSprite->SetVisible(false);
        if (mCountsForPenalty) {
            Penalty();
            if (record)
                ++record->mCustomersLostOnTable;
        }
        PlaySound("audio/sfx/game/person_exit_angry.ogg");
        TStatistics::GetInstance()->CustomerLeft(false, mHearts);
        ExitRecord();
        break;
    case kGone:
        mPlate->Setup(TLROrder());
        [[fallthrough]];
    case kGoneDirty:
        for (CV50::TSprite* sprite : {static_cast<CV50::TSprite*>(mBody.get()), static_cast<CV50::TSprite*>(mBodyMask.get()),
                                      static_cast<CV50::TSprite*>(mLegs.get()), static_cast<CV50::TSprite*>(mLegsMask.get()),
                                      static_cast<CV50::TSprite*>(mHeartsSprite.get())})
            sprite->SetVisible(false);
        break;
    default: break;
    }
}

void TLRCustomer::AddTimes(float dt)
{
    const int s = EffectiveState();
    if (s <= kLeaveAngry)
        mTimeTotal += dt;
    if (s <= kPreview)
        mTimeLine += dt;
    else if (s == kReadMenu)
        mTimeMenu += dt;
    else if (s == kWaitPay)
        mTimePay += dt;
    else if (s == kWaitDessert)
        mTimeDessert += dt;
    else if (s == kWaitDish)
        mTimeDish += dt;
}

void TLRCustomer::LeaveWhenNoHearts()
{
    if (mHearts > 0)
        return;
    mHearts = 0;
    if (mState <= kWaitPay && mState != kLeaveLine)
        SetState(mState <= kPreview ? kLeaveLine : kLeaveAngry);
}

void TLRCustomer::Update(float dt)
{
    AddTimes(dt);
    LeaveWhenNoHearts();
    if (GameClockPaused() || dt == 0.0f || mState == kGone || mState == kCreated)
        return;
    UpdateCelebrityMale(dt);
    UpdateNoiseMaker(dt);
    UpdateAnger();
    UpdateHearts(dt);
    mCloud->Update(dt);
    mPlate->Update(dt);
    StepState(dt);
    if (mMoodCase == 2 && mState != kGoneDirty && mState != kGone) {
        mAngrySoundCountdown -= dt;
        if (mAngrySoundCountdown <= 0.0f) {
            mAngrySoundCountdown = mAngrySoundDelay;
            PlaySound("audio/sfx/game/person_angry.ogg");
        }
    }
    PlaceItem();
}

void TLRCustomer::PlaceItem()
{
    if (mState != kEatDessert && mState != kEatDonut) {
        mItem->SetVisible(false);
        return;
    }
    const auto& texture = mBody->GetAnimatedTexture();
    const int frame = mBody->GetCurrentFrame();
    int x = 0, y = 0;
    const bool anchored = texture && texture->GetAnchorPoint(frame, CV50::str("donut"), &x, &y);
    mItem->SetVisible(anchored);
    if (!anchored)
        return;
    // The pictures give their anchors in frame pixels; the body stands on the registration point.
    const CV50::TPoint feet = texture->GetRegistrationPoint(frame);
    x -= feet.x;
    y -= feet.y;
    const auto& matrix = mBody->GetDrawSpec().mMatrix;
    mItem->SetPosition(CV50::TVec2(matrix.m[2][0] + (mLeft ? -x : x), matrix.m[2][1] + y));
}

bool TLRCustomer::PatienceTick(sTimeInterval& interval, float dt)
{
    interval.Advance(dt);
    if (!interval.Elapsed())
        return false;
    DecreaseMood(1);
    interval.Reset();
    return true;
}

void TLRCustomer::StepState(float dt)
{
    switch (mState) {
    case kAppear:
        if (!Appear(dt))
            SetState(kWait);
        break;
    case kLeaveLine:
    case kLeaveHappy:
    case kLeaveAngry:
        if (!Disappear(dt)) {
            const TLROrder dirtyPlate(kProductDirtyPlate, kProductNone, kProductNone, kProductNone, kProductNone);
            const TLROrder dirtyGlass(kProductDirtyGlass, kProductNone, kProductNone, kProductNone, kProductNone);
            const bool dirty = mPlate->GetOrder().Compare(dirtyPlate) || mPlate->GetOrder().Compare(dirtyGlass);
            SetState(dirty ? kGoneDirty : kGone);
        }
        break;
    case kWait:
    case kGreet: PatienceTick(mStandWait, dt); break;
    case kGreetEnd:
        PatienceTick(mStandWait, dt);
        if (mState == kGreetEnd && !BodyPlaying())
            RestoreOldState();
        break;
    case kLineGlad:
    case kDirectorNoise:
    case kGlad:
        if (!BodyPlaying())
            RestoreOldState();
        break;
    case kPreview: PatienceTick(mSitWait, dt); break;
    case kReadMenu:
        if (!mMenuRead.Elapsed()) {
            const TLevelData* record = WorkingRecord();
            const float factor = mDenyOrder ? 0.0f : (record && record->mApprenticeActive ? mMenuFactor : 1.0f);
            mMenuRead.Advance(dt * factor);
        } else if (!mDenyOrder) {
            PlaySound("audio/sfx/game/person_menu_down.ogg");
            SetState(kWaitDish);
        }
        break;
    case kWaitDish:
        if (mDeliverWindow >= 0.0f)
            mDeliverWindow -= dt;
        PatienceTick(mSitWait, dt);
        break;
    case kWaitDessert:
        mDessertWait.Advance(dt);
        if (mDessertWait.Elapsed())
            SetState(kWaitPay);
        break;
    case kEatDessert:
    case kEatDish:
    case kEatChili:
    case kEatDonut:
    case kDrink:
        if (mEating) {
            const TLevelData* record = WorkingRecord();
            mEating->Advance(dt * (record && record->mApprenticeActive ? mEatFactor : 1.0f));
            if (mEating->Elapsed())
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
    case kHearHappyNoise:
        if (!BodyPlaying()) {
            RestoreOldState();
            IncreaseMood(mHappyNoiseReaction, true);
        }
        break;
    case kPhoto:
        if (mKind == kCustomerCelebrity)
            EndPhoto(dt);
        break;
    case kWaitPay:
        if (mPayWindow >= 0.0f)
            mPayWindow -= dt;
        if (mVeryAngryFlash && !BodyPlaying()) {
            ChangeTexture();
            mVeryAngryFlash = false;
        }
        PatienceTick(mSitWait, dt);
        if (mBonusShown && mBonusOpen)
            AnimateBonus(*mBonusOpen, dt);
        break;
    case kGoneDirty:
        if (mBonusShown && mBonusClose)
            AnimateBonus(*mBonusClose, dt);
        if (mPlate->GetOrder().empty()) {
            SetState(kGone);
            mBonusSprite->SetVisible(false);
        }
        break;
    default: break;
    }
}

// ---- hearts ----

void TLRCustomer::IncreaseMood(int hearts, bool quiet)
{
    if (mState == kAppear || mState == kLeaveLine || (mState >= kLeaveHappy && mState <= kGone))
        return;
    mPendingHearts = kRisingHearts;
    mHeartCountdown = kHeartPause;
    const int before = mHearts;
    mHearts = std::min(kMaxHearts, mHearts + (hearts == 0 ? mFastServiceMood : hearts));
    mHeartsGained += std::max(0, mHearts - before);
    mHeartsSprite->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (quiet || mState == kGreet || mState == kGreetEnd || mState == kLineGlad || mState == kGlad || mState == kNoise ||
        mState == kPhoto)
        return;
    SetState(mState <= 7 ? kLineGlad : kGlad);
}

void TLRCustomer::IncreaseMoodSilently(int hearts)
{
    const bool sound = mHappySound;
    mHappySound = false;
    IncreaseMood(hearts, false);
    mHappySound = sound;
}

void TLRCustomer::DecreaseMood(int hearts)
{
    const TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
    if (mInPhoto || mDenyMoodLoss || (tutorial && tutorial->GetCurrentStep() == kTutorialCelebrityWait) ||
        mState == kAppear || mState == kLeaveLine || mState == kNoise || mState == kLeaveHappy || mState == kLeaveAngry)
        return;
    mHearts -= hearts;
    LeaveWhenNoHearts();
    mHeartsSprite->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (mHearts >= 1 && mMoodCase >= 1 && mState == kWaitPay) {
        // One very angry animation, then the paying picture again.
        const int state = mState, moodCase = mMoodCase;
        mState = kLeaveAngry;
        mMoodCase = 2;
        ChangeTexture();
        mState = state;
        mMoodCase = moodCase;
        mVeryAngryFlash = true;
    }
}

void TLRCustomer::UpdateStateCase()
{
    const int before = mMoodCase;
    if (mHearts <= 2) {
        mMoodCase = 2;
    } else {
        mAngrySoundCountdown = 0.0f;
        mMoodCase = mHearts <= 4 ? 1 : 0;
    }
    if (mMoodCase != before && mState != kGreet && mState != kGreetEnd && mState != kLineGlad && mState != kGlad)
        ChangeTexture();
}

void TLRCustomer::JukeBoxIncMood()
{
    const TLevelData* record = WorkingRecord();
    mHappySound = false;
    IncreaseMood(record && record->mUpgJukebox == 1 ? mJukeboxMood : mPoweredJukeboxMood, false);
}

void TLRCustomer::DirectorDecreaseMood()
{
    if (mDirectorReaction == 0)
        return;
    DecreaseMood(mDirectorReaction);
    SetState(kDirectorNoise);
}

// ---- reactions ----

void TLRCustomer::RestoreOldState()
{
    if (mState == kPhoto) {
        mInPhoto = false;
        mPlate->StartEat();
        SetPosition(mPosBeforePhoto);
        mCloud->SetPhotoMode(false);
    }
    mState = mPrevState;
    mPrevState = kGreet;
    ChangeTexture();
}

void TLRCustomer::ReceiveNoise()
{
    if (mState == kGlad || (mState >= kNoise && mState <= kPhoto) || mState == kGoneDirty || mState == kGone)
        return;
    if (mNoiseReaction != 0)
        SetState(kHearNoise);
}

void TLRCustomer::ReceiveHappyNoise()
{
    if (mState == kGlad || (mState >= kNoise && mState <= kPhoto) || mState == kGoneDirty || mState == kGone)
        return;
    if (mHappyNoiseReaction != 0)
        SetState(kHearHappyNoise);
}

void TLRCustomer::SetNeighbourUp(TLRCustomer* neighbour)
{
    mNeighbourUp = mKind == kCustomerCelebrity && !mLeft ? nullptr : neighbour;
}

void TLRCustomer::SetNeighbourDown(TLRCustomer* neighbour)
{
    mNeighbourDown = mKind == kCustomerCelebrity && mLeft ? nullptr : neighbour;
}

// ---- noise ----

// The phone guest's ringing costs the neighbours hearts; the celebrity's happy noise gives them.
void TLRCustomer::UpdateNoiseMaker(float dt)
{
    if ((mKind != kCustomerPhone && mKind != kCustomerCelebrityF) ||
        (mState != kWaitDish && mState != kWaitDessert && mState != kWaitPay))
        return;
    mNoiseDelay.Advance(dt);
    if (!mNoiseDelay.Elapsed())
        return;
    for (TLRCustomer* neighbour : {mNeighbourDown, mNeighbourUp}) {
        if (!neighbour)
            continue;
        if (mKind == kCustomerPhone)
            neighbour->ReceiveNoise();
        else
            neighbour->ReceiveHappyNoise();
    }
    SetState(kNoise);
}

void TLRCustomer::MakeNoise(float dt)
{
    mHeartCountdown -= dt;
    if (mHeartCountdown <= 0.0f) {
        mHeartCountdown = kNoisePause;
        const CV50::TVec2 base = mPos + CV50::TVec2(mSitMoodOff.x, mSitMoodOff.y);
        if (!mFemaleCelebrity) {
            new TFHFXNoise(CV50::TVec2(base.x, base.y + kNoiseRise), true, false, 0.0f, 0.0f);
            new TFHFXNoise(CV50::TVec2(base.x, base.y + kNoiseRise), false, false, 0.0f, 0.0f);
        } else {
            static constexpr struct {
                bool right;
                float x, y;
            } kHearts[] = {{true, -3, -6}, {true, -15, 0}, {true, 7, -6},  {true, 19, 0},
                           {false, -3, 6}, {false, -15, 0}, {false, 7, 6}, {false, 19, 0}};
            for (const auto& heart : kHearts) {
                // Drawn from the game's generator, so a level replays the same.
                const float r = cRandom::RandFloat();
                const float side = cRandom::RandRange(0, 1) == 1 ? 1.0f : -1.0f;
                new TFHFXNoise(CV50::TVec2(base.x, base.y + kNoiseRise + kNoiseRise * side * r), heart.right, true,
                               heart.x, heart.y);
            }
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

void TLRCustomer::UpdateCelebrityMale(float dt)
{
    if (mKind != kCustomerCelebrity || mPhotoTaken)
        return;
    if (mState != kReadMenu && mState != kEatDessert && mState != kEatDish && mState != kEatChili &&
        mState != kEatDonut && mState != kWaitPay)
        return;
    mNoiseDelay.Advance(dt);
    if (!mNoiseDelay.Elapsed())
        return;
    mNoiseDelay.Reset();
    const auto eligible = [](const TLRCustomer* n) {
        if (!n || n->mKind > kCustomerPlain)
            return false;
        switch (n->mState) {
        case kGlad:
        case kWaitDish:
        case kWaitDessert:
        case kNoise:
        case kHearNoise:
        case kHearHappyNoise:
        case kPhoto:
        case kGoneDirty:
        case kGone: return false;
        default: return true;
        }
    };
    const bool up = eligible(mNeighbourUp), down = eligible(mNeighbourDown);
    if (!up && !down)
        return;
    const bool chooseUp = up && (!down || mNeighbourUp->mHearts < mNeighbourDown->mHearts);
    mPhotoSide = chooseUp ? 0 : 1;
    PlaySound("audio/sfx/game/person_shoot.ogg");
    StartCelebrityPhoto();
    (chooseUp ? mNeighbourUp : mNeighbourDown)->StartCustomerPhoto(false, CV50::TVec2());
    mPhotoTaken = true;
}

void TLRCustomer::PlacePhotoStep()
{
    SetState(kPhoto);
    mPosBeforePhoto = mPos;
    const sOffset step = mLeft ? mPhotoStepLeft : mPhotoStepRight;
    SetPosition(mPos + CV50::TVec2(step.x, step.y));
}

void TLRCustomer::StartCustomerPhoto(bool, CV50::TVec2)
{
    PlacePhotoStep();
    mPhotoSide = mLeft ? 0 : 1;
    if (!mLeft) {
        mCloud->Show();
        mCloud->SetPhotoMode(true);
    }
    SetLayer(mPhotoLayer);
}

void TLRCustomer::StartCelebrityPhoto()
{
    PlacePhotoStep();
    if (!mLeft) {
        mCloud->Show();
        mCloud->SetPhotoMode(true);
    }
    SetLayer(mPhotoLayer);
}

TLRCustomer* TLRCustomer::PhotoPartner() const
{
    return mPhotoSide == 0 ? mNeighbourUp : mPhotoSide == 1 ? mNeighbourDown : nullptr;
}

void TLRCustomer::LeavePhoto(int layer)
{
    mCloud->Hide();
    mCloud->SetItem(TLROrder());
    RestoreOldState();
    SetLayer(layer);
}

void TLRCustomer::EndPhoto(float dt)
{
    mPhotoActive.Advance(dt);
    if (!mPhotoActive.Elapsed() || mDenyOrder)
        return;
    mCloud->Hide();
    mCloud->SetItem(TLROrder());
    RestoreOldState();
    if (TLRCustomer* partner = PhotoPartner())
        partner->LeavePhoto(mNormalLayer);
    SetLayer(mNormalLayer);
}

void TLRCustomer::PhotoShot()
{
    if (EffectiveState() != kPhoto)
        return;
    PlaySound("audio/sfx/game/tansy_shoot.ogg");
    RestoreOldState();
    mCloud->Hide();
    mCloud->SetItem(TLROrder());
    CompleteSteps({kTutorialCelebrityPhoto});
    IncreaseMoodSilently(2);
    if (TLRCustomer* partner = PhotoPartner()) {
        partner->mCloud->Hide();
        partner->mCloud->SetItem(TLROrder());
        partner->RestoreOldState();
        partner->IncreaseMoodSilently(2);
        partner->SetLayer(mNormalLayer);
    }
    SetLayer(mNormalLayer);
}

// ---- ear steam ----

void TLRCustomer::UpdateAnger()
{
    const bool steaming = mSteamLeft->IsPlaying(0);
    mSteamLeft->SetVisible(steaming);
    mSteamRight->SetVisible(steaming);
    if (mMoodCase == 0)
        return;
    switch (mState) {
    case kWait:
    case kDirectorNoise:
        mSteamFrame = mMoodCase == 1 ? mStandAngrySteam : mStandVeryAngrySteam;
        break;
    case kPreview:
    case kWaitDish:
    case kWaitDessert:
    case kWaitPay:
        mSteamFrame = mMoodCase == 1 ? mSitAngrySteam : mSitVeryAngrySteam;
        break;
    default: return;
    }
    if (mBody->GetCurrentFrame() == mSteamFrame && !steaming) {
        mSteamLeft->Play(CV50::str("main"));
        mSteamRight->Play(CV50::str("main"));
        mSteamLeft->SetVisible(true);
        mSteamRight->SetVisible(true);
    }
}
