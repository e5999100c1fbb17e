// TCustomerBase: the guests' common rules: entering states, the frame, the mood in hearts,
// reactions, the neighbours' noise, the photo partner, fades, rising hearts and ear steam.
#include "restaurant/customer_base.h"

#include "framework/bezier_function_union.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/on_screen.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "restaurant/day_clock.h"
#include "restaurant/level_sources.h"
#include "restaurant/score_sys.h"
#include "shell/metrics.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a TUtils instance the clock counts as running, so SetState then refuses nothing on
// account of a pause.
bool GuestClockPaused()
{
    TUtils* utils = TUtils::GetInstance();
    return utils && utils->GetTimer(TUtils::kGameTimer).IsPaused();
}

TLevelData* GuestRecord()
{
    TUserData* user = TUserData::GetInstance();
    return user ? &user->mCurrentRecord : nullptr;
}

bool GuestApprenticeActive()
{
    const TLevelData* record = GuestRecord();
    return record && record->mApprenticeActive;
}

void PlayGuestSound(const char* name)
{
    fx::PlaySound(CV50::str(name));
}

// States that keep the state they interrupted in mOldState.
bool IsGuestReaction(int state)
{
    // kLineGlad and kDirectorNoise are left out because EnterState settles mOldState for them by
    // its own rules. Adding a state here stops SaveOldState from recording it, so a reaction that
    // interrupts it keeps the earlier mOldState.
    return state == TCustomerBase::kGlad || state == TCustomerBase::kNoise || state == TCustomerBase::kHearNoise ||
           state == TCustomerBase::kHearHappyNoise || state == TCustomerBase::kPhoto;
}

void PlaceGuestSprite(CV50::TSprite& sprite, const CV50::TVec2& position)
{
    // Row 2 of the matrix holds the translation. Only that row is written, so a scale or rotation
    // set earlier survives.
    sprite.GetDrawSpec().mMatrix.m[2][0] = position.x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = position.y;
}

void MirrorGuestSprite(CV50::TSprite& sprite, bool mirrored)
{
    if (mirrored)
        sprite.GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    else
        sprite.GetDrawSpec().mFlags &= ~CV50::kDrawMirrorX;
}

// Turned by the angle (radians) about the sprite's own origin, at a position.
void PlaceTurnedGuestSprite(CV50::TSprite& sprite, const CV50::TVec2& position, float angle)
{
    // This replaces the whole matrix and with it any position, so the placing has to come second.
    sprite.GetDrawSpec().mMatrix = CV50::TMat3().Rotate(angle);
    PlaceGuestSprite(sprite, position);
}

// The bubble stands this much higher over a guest facing left.
constexpr float kLeftCloudRise = 40.0f;

// The patience intervals are configured whole; a guest loses one heart per eleventh.
constexpr float kPatienceSlices = 11.0f;

} // namespace

TCustomerBase::TCustomerBase()
{
    if (TUserData* user = TUserData::GetInstance())
        ++user->mCurrentRecord.mCustomersTotal;
}

// mBody is null when MakeSprites was not called, and then there is nothing to undo. Only the four
// sprites given to the holder are removed from it; the mask, hearts, steam and legs mask are
// children of the body or the legs.
TCustomerBase::~TCustomerBase()
{
    if (!mBody)
        return;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->RemoveChild(mBody);
        holder->RemoveChild(mLegs);
        holder->RemoveChild(mBonusPicture);
        holder->RemoveChild(mMoney);
    }
    // The mask is a child of the body and refers back to it through mMaster. Dropping that link
    // breaks the loop between the two, and it has to happen even when there is no holder.
    mMask->mMaster.reset();
}

// Builds two small trees. Mask, hearts and both steam puffs hang on the body, and the legs mask
// hangs on the legs, so their positions are relative to those parents. Money and bonus picture go
// to the holder directly because they belong to the table and outlast the guest's own sprites.
// Everything else in the class that touches a sprite needs this to have run first.
void TCustomerBase::MakeSprites()
{
    const auto make = [](int blend) {
        auto sprite = CV50::TAnimatedSprite::Create(0);
        sprite->GetDrawSpec().mBlendMode = blend;
        return sprite;
    };
    mBody = make(CV50::kBlendNormal);
    mMask = std::make_shared<TSynchroAnimatedSprite>(1);
    mMask->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mMask->mMaster = mBody;
    mLegs = make(CV50::kBlendNormal);
    mLegsMask = make(CV50::kBlendAdditiveAlpha);
    mSteamLeft = make(CV50::kBlendNormal);
    mSteamRight = make(CV50::kBlendNormal);
    mMood = make(CV50::kBlendNormal);
    mBonusPicture = make(CV50::kBlendNormal);
    mMoney = make(CV50::kBlendNormal);
    // On the game's clock, so that pausing the game freezes them.
    TUtils* utils = TUtils::GetInstance();
    // The casts give the list one element type, since the mask is of a derived class.
    for (CV50::TAnimatedSprite* sprite : {mBody.get(), static_cast<CV50::TAnimatedSprite*>(mMask.get()), mLegs.get(),
                                          mLegsMask.get(), mSteamLeft.get(), mSteamRight.get(), mMood.get(),
                                          mBonusPicture.get(), mMoney.get()}) {
        if (utils)
            sprite->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
        // Everything starts hidden and is shown by its own step: body, mask and hearts by kAppear,
        // legs by ChangeTexture, steam by UpdateAnger, money by kWaitPay and the bonus by
        // PutUpBonus.
        sprite->SetVisible(false);
    }
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mMoney->SetTexture(resources->GetAnimTexture(CV50::str("restaurants/common/money"), false));

    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->AddChild(mBody);
        holder->AddChild(mLegs);
        holder->AddChild(mBonusPicture);
        holder->AddChild(mMoney);
    }
    mMask->SetLayer(1);
    mMood->SetLayer(2);
    mSteamLeft->SetLayer(30);
    mSteamRight->SetLayer(30);
    mLegsMask->SetLayer(1);
    mBody->AddChild(mMask);
    mBody->AddChild(mMood);
    mBody->AddChild(mSteamLeft);
    mBody->AddChild(mSteamRight);
    mLegs->AddChild(mLegsMask);
}

// ---- configuration ----

void TCustomerBase::ForEachInterval(int kind, const TIntervalVisit& visit)
{
    // Pairs each interval, as a pointer to member, with its name in the configuration. The visitor
    // applies the pointer to whichever guest it likes, so one table serves for all instances. A
    // new interval needs a row here to be read.
    static constexpr struct {
        sTimeInterval TCustomerBase::*interval;
        const char* name;
    } kEveryKinds[] = {
        {&TCustomerBase::mStandWait, "time_stand_wait"},
        {&TCustomerBase::mSitWait, "time_sit_wait"},
        {&TCustomerBase::mSitRead, "time_sit_read"},
        {&TCustomerBase::mDessertWait, "time_sit_wait_dessert"},
        {&TCustomerBase::mEatDessertTime, "time_eat_dessert"},
        {&TCustomerBase::mEatDishTime, "time_eat_dish"},
        {&TCustomerBase::mEatYoghurtTime, "time_eat_yoghurt"},
        {&TCustomerBase::mEatDrinkTime, "time_eat_drink"},
        {&TCustomerBase::mEatDonutTime, "time_eat_donut"},
        {&TCustomerBase::mEatChiliTime, "time_eat_chili"},
        {&TCustomerBase::mEatSuperChiliTime, "time_eat_super_chili"},
    };
    for (const auto& each : kEveryKinds)
        visit(each.interval, each.name);
    // The noise delay and the photo delay share one interval: no kind has both.
    if (kind == kNoisy || kind == kCelebrityF) {
        visit(&TCustomerBase::mNoiseDelay, "time_noise_delay");
        visit(&TCustomerBase::mNoiseActive, "time_noise_active");
    } else if (kind == kCelebrity) {
        visit(&TCustomerBase::mNoiseDelay, "time_photo_delay");
        visit(&TCustomerBase::mPhotoActive, "time_photo_active");
    }
}

// Values taken from root are shared by all kinds of guest, those taken from kind belong to this
// one. mType has to be set beforehand, because it decides which delay intervals are visited.
void TCustomerBase::ReadRules(const TiXmlElement* root, const TiXmlElement* kind, const sCustomerReader& read)
{
    ForEachInterval(mType, [&](sTimeInterval TCustomerBase::*interval, const char* name) {
        read.mInterval(this->*interval, kind, name);
    });
    // Patience is configured for the whole wait but spent heart by heart in PatienceTick. A
    // configured range of 110 to 220 becomes 10 to 20 for each heart.
    for (sTimeInterval* patience : {&mStandWait, &mSitWait}) {
        patience->mMin /= kPatienceSlices;
        patience->mMax /= kPatienceSlices;
    }
    // The other delays are started on entering a state, but this one runs across several states.
    // It is restarted after a noise or a photo, so the first countdown has to be started here.
    if (mType == kNoisy || mType == kCelebrityF || mType == kCelebrity)
        mNoiseDelay.Reset();

    mApprenticeReadMenu = read.mFloat(root, "apprentice_read_menu", contentNumber::kSeconds);
    mApprenticeEat = read.mFloat(root, "apprentice_eat", contentNumber::kSeconds);
    mPhotoLayer = read.mLayer(root, "photo_layer");
    mMoodForBonus = read.mInt(root, "mood_for_bonus", contentNumber::kMood);
    mMoodToOrderDessert = read.mInt(root, "mood_to_order_dessert", contentNumber::kMood);
    mCoffeePoints1 = read.mInt(root, "coffee_inc_mood_points1", contentNumber::kMood);
    mCoffeePoints2 = read.mInt(root, "coffee_inc_mood_points2", contentNumber::kMood);
    mHeartPoints = read.mInt(root, "heart_inc_mood_points", contentNumber::kMood);
    mFastServicePoints = read.mInt(root, "fast_service_inc_mood_points", contentNumber::kMood);
    mSoundAngryDelay = read.mFloat(root, "sound_angry_delay", contentNumber::kSeconds);
    // "photo_off_y" is the height of both photo steps.
    mPhotoLeftOff = CV50::TVec2(read.mFloat(root, "photo_left_off_x", contentNumber::kCoordinate), read.mFloat(root, "photo_off_y", contentNumber::kCoordinate));
    mPhotoRightOff = CV50::TVec2(read.mFloat(root, "photo_right_off_x", contentNumber::kCoordinate), read.mFloat(root, "photo_off_y", contentNumber::kCoordinate));

    const auto offset = [&](const char* x, const char* y) {
        return CV50::TVec2(read.mFloat(kind, x, contentNumber::kCoordinate), read.mFloat(kind, y, contentNumber::kCoordinate));
    };
    // The offsets are stored as read, for a guest that has not been turned. SetLeftDir negates the
    // x of eight of them when the side changes, so reading them again after a turn to the left
    // would undo the mirroring while mLeftDir stays set.
    mStandHeadOff = offset("stand_head_off_x", "stand_head_off_y");
    mSitHeadOff = offset("sit_head_off_x", "sit_head_off_y");
    mStandMoodOff = offset("stand_mood_off_x", "stand_mood_off_y");
    mSitMoodOff = offset("sit_mood_off_x", "sit_mood_off_y");
    mCloudOff = offset("cloud_off_x", "cloud_off_y");
    mPlateOff = offset("plate_off_x", "plate_off_y");
    mMoneyOff = offset("money_off_x", "money_off_y");
    mLegsOff = offset("legs_off_x", "legs_off_y");
    mSeatOff = offset("off_from_chair_x", "off_from_chair_y");
    mSteamOff = offset("steam_off_x", "steam_off_y");
    mSitSteamOff = offset("sit_steam_off_x", "sit_steam_off_y");
    mSteamRotation = read.mFloat(kind, "steam_rotation", contentNumber::kAngle);
    mNoiseReaction = read.mInt(kind, "noise_reaction", contentNumber::kMood);
    mHappyNoiseReaction = read.mInt(kind, "happy_noise_reaction", contentNumber::kMood);
    mSitAngrySteamFrame = read.mInt(kind, "sit_angry_steam_frame", contentNumber::kFrame);
    mSitVeryAngrySteamFrame = read.mInt(kind, "sit_very_angry_steam_frame", contentNumber::kFrame);
    mStandAngrySteamFrame = read.mInt(kind, "stand_angry_steam_frame", contentNumber::kFrame);
    mStandVeryAngrySteamFrame = read.mInt(kind, "stand_very_angry_steam_frame", contentNumber::kFrame);
    // These two are used up as countdowns: StepState lowers this one during kWaitDish and
    // mPayIncMoodTime during kWaitPay, each until it falls below zero.
    mDeliverIncMoodTime = read.mFloat(kind, "deliver_inc_mood_time", contentNumber::kSeconds);
    mPayIncMoodTime = read.mFloat(kind, "pay_inc_mood_time", contentNumber::kSeconds);
    mDirectorNoiseReaction = read.mInt(kind, "director_noise_reaction", contentNumber::kMood);
    mDonutLayerOff = read.mInt(kind, "donut_layer_off", contentNumber::kLayer);
    mDoubleOrder = read.mInt(kind, "double_order", contentNumber::kMood);
}

void TCustomerBase::LoadLooks(const CV50::str& folder, bool masks)
{
    if (TResourceManager* resources = TResourceManager::GetInstance())
        LoadPictures(*resources, folder, masks);
    // The frame number of the mood picture is the heart count itself, so no table translates
    // between them.
    mMood->SetCurrentFrame(mHearts);
    PlaceGuestSprite(*mMood, mStandMoodOff);
}

// Fills mBodyAnims and mMaskAnims by state and mood, where column 0 is content, 1 angry and 2 very
// angry. These are the values of mMoodCase, and ChangeTexture uses it as the index. The folder is
// joined to the names without a separator, so it must end with whatever divides the two.
void TCustomerBase::LoadPictures(TResourceManager& resources, const CV50::str& folder, bool masks)
{
    mHasMasks = masks;
    const auto steam = resources.GetAnimTexture(CV50::str("customers/ear_steam"), false);
    mSteamLeft->SetTexture(steam);
    mSteamRight->SetTexture(steam);

    // States 16 to 18 are the families' own eating states (or unused, with these pictures).
    static constexpr struct {
        int state;
        // Names left out are null, and setRow fills them with the first one. kPreview names all
        // three so that it can stay on the content picture when angry and change only when very
        // angry.
        const char* names[3];
    } kRows[] = {
        {kAppear, {"stand_happy"}},
        {kLeaveLine, {"stand_very_angry"}},
        {kWait, {"stand_happy", "stand_angry", "stand_very_angry"}},
        {kGreet, {"stand_hello"}},
        {kGreetEnd, {"stand_hello"}},
        {kLineGlad, {"stand_glad"}},
        {kDirectorNoise, {"stand_very_angry"}},
        {kPreview, {"sit_happy", "sit_happy", "sit_very_angry"}},
        {kGlad, {"sit_glad"}},
        {kReadMenu, {"sit_read_menu"}},
        {kWaitDish, {"sit_happy", "sit_angry", "sit_very_angry"}},
        {kWaitDessert, {"sit_happy", "sit_angry", "sit_very_angry"}},
        {kEatDessert, {"sit_eat_donut"}},
        {17, {"sit_eat_donut"}},
        {18, {"sit_eat_donut"}},
        {kEatDish, {"sit_eat_from_plate"}},
        {kEatChili, {"sit_eat_from_plate"}},
        {16, {"sit_eat_from_plate"}},
        {kDrink, {"sit_drink"}},
        {kHearHappyNoise, {"sit_glad"}},
        {kPhoto, {"stand_happy"}},
        {kWaitPay, {"sit_ready_to_pay"}},
        {kLeaveHappy, {"sit_glad"}},
        {kLeaveAngry, {"sit_very_angry"}},
    };
    const auto setRow = [&](int state, const char* content, const char* angry, const char* veryAngry) {
        const char* names[3] = {content, angry ? angry : content, veryAngry ? veryAngry : content};
        for (int mood = 0; mood < 3; ++mood) {
            mBodyAnims[state][mood] = resources.GetAnimTexture(folder + names[mood], false);
            if (masks)
                mMaskAnims[state][mood] = resources.GetAnimTexture(folder + names[mood] + "_mask", false);
        }
    };
    for (const auto& row : kRows)
        setRow(row.state, row.names[0], row.names[1], row.names[2]);
    if (mType != kCelebrity)
        setRow(kHearNoise, "sit_very_angry", nullptr, nullptr);
    if (mType == kNoisy)
        setRow(kNoise, "noise", nullptr, nullptr);
    else if (mType == kCelebrityF)
        setRow(kNoise, "sit_glad", nullptr, nullptr);

    mLegs->SetTexture(resources.GetAnimTexture(folder + "legs", false));
    if (masks)
        mLegsMask->SetTexture(resources.GetAnimTexture(folder + "legs_mask", false));
    mMood->SetTexture(resources.GetAnimTexture(CV50::str("customers/mood"), false));
}

// Looks through five reactions to the state they interrupted, so that AddTimes books a reaction on
// the wait it happened in. kPhoto and kDirectorNoise are not looked through and count as
// themselves.
int TCustomerBase::EffectiveState() const
{
    const bool interrupted = mState == kLineGlad || mState == kGlad || mState == kNoise || mState == kHearNoise ||
                             mState == kHearHappyNoise;
    return interrupted ? mOldState : mState;
}

// A reaction that interrupts another keeps the first saved state. A guest going from kWaitDish to
// kHearNoise and then to kGlad still has kWaitDish in mOldState and returns there.
void TCustomerBase::SaveOldState()
{
    if (!IsGuestReaction(mState))
        mOldState = mState;
}

bool TCustomerBase::BodyPlaying() const
{
    return mBody->IsPlaying(0);
}

// The one door for entering a state with its side effects. Entering the current state again does
// nothing, so a running clip is not restarted, and a paused game refuses all states but those
// EntersWhilePaused allows. A caller therefore cannot assume that the state has changed
// afterwards.
void TCustomerBase::SetState(int state)
{
    if ((GuestClockPaused() && !EntersWhilePaused(state)) || state == mState)
        return;
    // Covers a photo cut short by another state. The usual end goes through RestoreOldState, which
    // does not come here and lifts the freeze itself.
    if (mState == kPhoto)
        mMoodFrozen = false;
    // Runs while mState still holds the state being left, which SaveOldState and the
    // kDirectorNoise case rely on. ChangeTexture, on the other hand, reads the new mState and so
    // comes after the assignment.
    EnterState(state);
    mState = state;
    ChangeTexture();
    // A guest leaving its table is nobody's neighbour any more.
    if (state == kLeaveHappy || state == kLeaveAngry)
        UpdateNeighbourLinks();
}

// Colour 0 marks the guest whose loss is booked as a VIP penalty. A guest with mCountsPenalty off
// costs nothing.
void TCustomerBase::Penalty()
{
    if (!mCountsPenalty)
        return;
    if (TLRScoreSys* scores = Scores()) {
        if (CustomerColor() == 0)
            scores->AddVipPenalty(CustomerPosition());
        else
            scores->AddPenalty(CustomerPosition());
    }
}

void TCustomerBase::ExitRecord(bool fromLine)
{
    if (TStatistics* statistics = TStatistics::GetInstance())
        statistics->CustomerLeft(fromLine, mHearts);
    TMetrics::CustomerExit(mGroupSize, 0, mHearts, mTimeTotal, mTimeQueue, mTimeMenu, mTimeDish, mTimeDessert, mTimePay,
                           mHeartsGained);
}

// Carries out what entering a state means for sprites, timers, sounds and records. It is reached
// through SetState and not through RestoreOldState, so a guest returning from a reaction does not
// get its timers reset or its departure recorded again. The family's EnterOwnState comes last and
// can override what was done here.
void TCustomerBase::EnterState(int state)
{
    TLevelData* record = GuestRecord();
    switch (state) {
    case kAppear:
        // Alpha 0 is the starting point from which Appear raises the fade. The legs are missing
        // here because ChangeTexture shows them by state.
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
        // The loss in the queue is counted whatever mCountsPenalty says, while kLeaveAngry counts
        // its loss only with that flag set.
        if (record)
            ++record->mCustomersLostOnQueue;
        PlayGuestSound("audio/sfx/game/person_exit_angry.ogg");
        break;
    case kWait:
        PlaceGuestSprite(*mMood, mStandMoodOff);
        // The standing interval starts afresh on this entry only. Coming back from a greeting
        // skips it, so pointing at a guest again and again does not renew its patience.
        mStandWait.Reset();
        break;
    case kGreet:
    case kGreetEnd:
    // These states belong to the queue, so the way back is fixed as kWait instead of being taken
    // from mState.
    case kLineGlad: mOldState = kWait; break;
    case kDirectorNoise:
        // From kLineGlad the way back is already set to kWait. Saving here would store kLineGlad
        // itself, since SaveOldState does not treat it as a reaction.
        if (mState != kLineGlad && mState != kDirectorNoise)
            SaveOldState();
        break;
    case kPreview:
        mSitWait.Reset();
        PlaceGuestSprite(*mMood, mSitMoodOff);
        break;
    case kGlad:
        SaveOldState();
        if (mHappySound)
            PlayGuestSound("audio/sfx/game/person_happy.ogg");
        // The mute holds for one entry. IncreaseMoodQuietly also puts the flag back, for the case
        // where the joy state is not entered at all.
        mHappySound = true;
        break;
    case kReadMenu: mSitRead.Reset(); break;
    case kNoise:
        SaveOldState();
        mEffectTimer = kHeartPause;
        mNoiseActive.Reset();
        break;
    case kHearNoise:
    case kHearHappyNoise: SaveOldState(); break;
    case kPhoto:
        // No hearts are lost while posing; DecreaseMood returns at once as long as this is set.
        mMoodFrozen = true;
        mPhotoDone = true;
        SaveOldState();
        // The celebrity's timer ends the photo for both guests, so the partner gets none of its
        // own.
        if (mType == kCelebrity) {
            mPhotoActive.Reset();
            mNoiseDelay.Reset();
        }
        break;
    case kWaitPay:
        HideBubble();
        mSitWait.Reset();
        mMoney->SetVisible(true);
        mMoney->Play(CV50::str("main"));
        // The power-up comes with the money only to a guest the service kept happy enough.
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
        // The curve is started here but advanced in kGoneDirty, so the second animation begins
        // after the guest has faded out and only if dishes remain.
        if (mBonusShown && mBonusBigCurve)
            mBonusBigCurve->Start(true);
        HideBubble();
        mMood->SetVisible(false);
        PlayGuestSound("audio/sfx/game/person_exit_happy.ogg");
        ExitRecord(false);
        if (record)
            ++record->mCustomersServed;
        break;
    case kLeaveAngry:
        mMoney->Stop();
        mMoney->SetVisible(false);
        DropOrder();
        HideBubble();
        mMood->SetVisible(false);
        if (mCountsPenalty) {
            Penalty();
            if (record)
                ++record->mCustomersLostOnTable;
        }
        PlayGuestSound("audio/sfx/game/person_exit_angry.ogg");
        ExitRecord(false);
        break;
    case kGone:
    // Only the guest disappears. The bonus picture stays over the dirty table until StepState sees
    // the table cleared.
    case kGoneDirty:
        for (CV50::TSprite* sprite : {static_cast<CV50::TSprite*>(mBody.get()), static_cast<CV50::TSprite*>(mMask.get()),
                                      static_cast<CV50::TSprite*>(mLegs.get()), static_cast<CV50::TSprite*>(mLegsMask.get()),
                                      static_cast<CV50::TSprite*>(mMood.get())})
            sprite->SetVisible(false);
        break;
    default: break;
    }
    EnterOwnState(state);
}

// The comparisons rest on the numeric order of the states: past kLeaveAngry nothing is counted, up
// to kPreview is queue time. Two seconds of kHearNoise during kWaitDish add 2 to mTimeTotal and 2
// to mTimeDish. Eating adds to the total alone.
void TCustomerBase::AddTimes(float dt)
{
    const int s = EffectiveState();
    if (s > kLeaveAngry)
        return;
    mTimeTotal += dt;
    if (s <= kPreview)
        mTimeQueue += dt;
    else if (s == kReadMenu)
        mTimeMenu += dt;
    else if (s == kWaitPay)
        mTimePay += dt;
    else if (s == kWaitDessert)
        mTimeDessert += dt;
    else if (s == kWaitDish)
        mTimeDish += dt;
}

// Clamps the hearts and sends the guest off, as from the queue for states up to kPreview and as
// from the table above that. SetState may refuse during a pause, so Update asks again on each step
// and the departure is only put off.
void TCustomerBase::LeaveWhenNoHearts()
{
    if (mHearts > 0)
        return;
    mHearts = 0;
    if (mState <= kWaitPay && mState != kLeaveLine)
        SetState(mState <= kPreview ? kLeaveLine : kLeaveAngry);
}

// The noise and photo checks come before StepState, so a state they enter already gets this step's
// dt. PlaceHandItem comes last, when the state and its picture for this step are settled.
void TCustomerBase::Update(float dt)
{
    AddTimes(dt);
    LeaveWhenNoHearts();
    if (GuestClockPaused() || dt == 0.0f || mState == kGone || mState == kCreated)
        return;
    UpdateCelebrityMale(dt);
    UpdateCelebrityFemale(dt);
    UpdateCellGuy(dt);
    UpdateAnger();
    UpdateHearts(dt);
    UpdateTable(dt);
    StepState(dt);
    if (mMoodCase == 2 && mState != kGoneDirty && mState != kGone) {
        mAngrySoundTimer -= dt;
        // UpdateStateCase keeps the timer at zero while the guest is in a better mood. The first
        // growl therefore sounds on the first step after falling to case 2, and the next ones
        // follow mSoundAngryDelay apart.
        if (mAngrySoundTimer <= 0.0f) {
            mAngrySoundTimer = mSoundAngryDelay;
            PlayGuestSound("audio/sfx/game/person_angry.ogg");
        }
    }
    PlaceHandItem();
}

// Spends patience in the day clock's share of dt and takes one heart when the interval runs out.
// The return value reports that the interval ended, even if DecreaseMood refused to take the
// heart. DecreaseMood can move the guest to a leaving state, so callers must read mState anew
// afterwards.
bool TCustomerBase::PatienceTick(sTimeInterval& interval, float dt)
{
    interval.Advance(TDayClock::Share(dt));
    if (!interval.Elapsed())
        return false;
    DecreaseMood(1);
    interval.Reset();
    return true;
}

void TCustomerBase::StepState(float dt)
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
    // Both states run on the same interval, so holding the pointer over a guest does not stop its
    // patience.
    case kGreet: PatienceTick(mStandWait, dt); break;
    case kGreetEnd:
        PatienceTick(mStandWait, dt);
        // The state is tested again because the line above may have sent the guest away, and
        // restoring then would bring it back to the queue.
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
        if (!mSitRead.Elapsed()) {
            // The settings act as factors on the reading speed, not as durations: with
            // mApprenticeReadMenu at 1.5, a step of 0.2 counts as 0.3. Apart from stopping the
            // reading, mDenyOrder also holds the guest here once the time is up.
            const float speed = mDenyOrder && DenyOrderStopsReading() ? 0.0f
                                : GuestApprenticeActive()                  ? mApprenticeReadMenu
                                                                      : 1.0f;
            mSitRead.Advance(dt * speed);
        } else if (!mDenyOrder) {
            PlayGuestSound("audio/sfx/game/person_menu_down.ogg");
            SetState(kWaitDish);
        }
        break;
    case kWaitDish:
        if (mDeliverIncMoodTime >= 0.0f)
            mDeliverIncMoodTime -= TDayClock::Share(dt);
        PatienceTick(mSitWait, dt);
        break;
    case kWaitDessert:
        // Waiting for dessert costs no hearts. When the time runs out the guest simply goes on to
        // pay.
        if (DessertWaitRuns()) {
            mDessertWait.Advance(TDayClock::Share(dt));
            if (mDessertWait.Elapsed())
                SetState(kWaitPay);
        }
        break;
    case kNoise: MakeNoise(dt); break;
    case kHearNoise:
        if (!BodyPlaying()) {
            // The state is restored before the heart is taken. LeaveWhenNoHearts picks the kind of
            // departure from mState, and UpdateStateCase then changes the picture of the real
            // state and not that of the reaction.
            RestoreOldState();
            DecreaseMood(mNoiseReaction);
        }
        break;
    case kHearHappyNoise:
        if (!BodyPlaying()) {
            RestoreOldState();
            // The quiet flag keeps the gain from starting kGlad right after this clip.
            IncreaseMood(mHappyNoiseReaction, true);
        }
        break;
    case kPhoto:
        // A partner in kPhoto has no step of its own and waits for the celebrity's StepPhoto or
        // TakePhoto to release it.
        if (mType == kCelebrity)
            StepPhoto(dt);
        break;
    case kWaitPay:
        if (mPayIncMoodTime >= 0.0f)
            mPayIncMoodTime -= TDayClock::Share(dt);
        // DecreaseMood borrowed the very angry clip without leaving this state, so once it has
        // played ChangeTexture finds the paying picture again.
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
        // The bonus picture goes with the dishes; this is where an untaken one is hidden.
        if (TableCleared()) {
            SetState(kGone);
            mBonusPicture->SetVisible(false);
        }
        break;
    default:
        // The eating states: every family's meals run on the current eating interval.
        if (mCurEat && mState >= kEatDessert && mState <= kDrink) {
            mCurEat->Advance(dt * (GuestApprenticeActive() ? mApprenticeEat : 1.0f));
            if (mCurEat->Elapsed())
                EndMeal();
        }
        break;
    }
}

// ---- hearts ----

void TCustomerBase::IncreaseMood(int hearts, bool quiet)
{
    if (mState == kAppear || mState == kLeaveLine || (mState >= kLeaveHappy && mState <= kGone))
        return;
    mHeartEffects = kRisingHearts;
    mEffectTimer = kHeartPause;
    const int before = mHearts;
    mHearts = std::min(kMaxHearts, mHearts + (hearts == 0 ? mFastServicePoints : hearts));
    mHeartsGained += std::max(0, mHearts - before);
    mMood->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (quiet || mState == kGreet || mState == kGreetEnd || mState == kLineGlad || mState == kGlad || mState == kNoise ||
        mState == kPhoto)
        return;
    SetState(IsSeated() ? kGlad : kLineGlad);
}

// Quiet here means without the sound. The joy clip still plays, unlike with the quiet argument of
// IncreaseMood, which skips the joy state altogether.
void TCustomerBase::IncreaseMoodQuietly(int hearts)
{
    const bool sound = mHappySound;
    mHappySound = false;
    IncreaseMood(hearts, false);
    mHappySound = sound;
}

// Refused while arriving, leaving, making noise or posing, and for guests that keep their mood.
// When it does run, the last heart sends the guest away from in here, so the caller may find
// itself in another state.
void TCustomerBase::DecreaseMood(int hearts)
{
    if (mMoodFrozen || mDenyDecreaseMood || KeepsMood() || mState == kAppear || mState == kLeaveLine ||
        mState == kNoise || mState == kLeaveHappy || mState == kLeaveAngry)
        return;
    mHearts -= hearts;
    // Has to come before the frame is set, because it clamps the count: a guest with 1 heart
    // losing 2 stands at -1 until this brings it to 0.
    LeaveWhenNoHearts();
    mMood->SetCurrentFrame(mHearts);
    UpdateStateCase();
    // The paying picture is the same in every mood, so anger would not show. For one ChangeTexture
    // call the state and mood pose as kLeaveAngry, without EnterState and its penalty, and
    // StepState puts the picture back when the clip ends.
    if (mHearts >= 1 && mMoodCase >= 1 && mState == kWaitPay) {
        // One very angry clip, then the paying picture again.
        const int state = mState, moodCase = mMoodCase;
        mState = kLeaveAngry;
        mMoodCase = 2;
        ChangeTexture();
        mState = state;
        mMoodCase = moodCase;
        mRestoreAfterAnger = true;
    }
}

// Up to 2 hearts is case 2, 3 and 4 are case 1, and 5 or more is case 0. Losing a heart from 4 to
// 3 changes nothing on the body, from 3 to 2 it does.
void TCustomerBase::UpdateStateCase()
{
    const int before = mMoodCase;
    if (mHearts <= 2) {
        mMoodCase = 2;
    } else {
        mAngrySoundTimer = 0.0f;
        mMoodCase = mHearts <= 4 ? 1 : 0;
    }
    // The greeting and joy states end when their clip stops, so restarting it here would prolong
    // them. They pick up the new case when RestoreOldState changes the picture.
    if (mMoodCase != before && mState != kGreet && mState != kGreetEnd && mState != kLineGlad && mState != kGlad)
        ChangeTexture();
}

void TCustomerBase::DirectorDecreaseMood()
{
    if (mDirectorNoiseReaction == 0)
        return;
    DecreaseMood(mDirectorNoiseReaction);
    SetState(kDirectorNoise);
}

// Pointing at the guest again while the hand is going down has no effect; it can greet anew once
// kGreetEnd has returned to kWait.
void TCustomerBase::SetOver(bool over)
{
    if (mState == kWait && over)
        SetState(kGreet);
    else if (mState == kGreet && !over)
        SetState(kGreetEnd);
}

// ---- reactions ----

void TCustomerBase::RestoreOldState()
{
    if (mState == kPhoto) {
        mMoodFrozen = false;
        LeavePhotoPlace();
    }
    mState = mOldState;
    mOldState = kGreet;
    ChangeTexture();
}

// Only starts the reaction. The hearts are taken in StepState after the clip has ended, and a
// guest whose reaction is 0 does not stir.
void TCustomerBase::ReceiveNoise()
{
    if (mState == kGlad || (mState >= kNoise && mState <= kPhoto) || mState == kGoneDirty || mState == kGone)
        return;
    if (mNoiseReaction != 0)
        SetState(kHearNoise);
}

void TCustomerBase::ReceiveHappyNoise()
{
    if (mState == kGlad || (mState >= kNoise && mState <= kPhoto) || mState == kGoneDirty || mState == kGone)
        return;
    if (mHappyNoiseReaction != 0)
        SetState(kHearHappyNoise);
}

// A celebrity keeps just the neighbour on the side it faces: facing left, the up one is stored and
// the down one becomes null. The direction is read at this moment, so SetLeftDir must come before
// the links are made.
void TCustomerBase::SetNeighbourUp(TCustomerBase* neighbour)
{
    mNeighbourUp = mType == kCelebrity && !mLeftDir ? nullptr : neighbour;
}

void TCustomerBase::SetNeighbourDown(TCustomerBase* neighbour)
{
    mNeighbourDown = mType == kCelebrity && mLeftDir ? nullptr : neighbour;
}

// ---- noise ----

// The noisy guest's noise costs the neighbours hearts; the female celebrity's gives them.
void TCustomerBase::NoiseAtNeighbours(float dt, bool happy)
{
    if (mState != kWaitDish && mState != kWaitDessert && mState != kWaitPay)
        return;
    mNoiseDelay.Advance(dt);
    if (!mNoiseDelay.Elapsed())
        return;
    for (TCustomerBase* neighbour : {mNeighbourDown, mNeighbourUp}) {
        if (!neighbour)
            continue;
        if (happy)
            neighbour->ReceiveHappyNoise();
        else
            neighbour->ReceiveNoise();
    }
    SetState(kNoise);
}

void TCustomerBase::UpdateCellGuy(float dt)
{
    if (mType == kNoisy)
        NoiseAtNeighbours(dt, false);
}

void TCustomerBase::UpdateCelebrityFemale(float dt)
{
    if (mType == kCelebrityF)
        NoiseAtNeighbours(dt, true);
}

// Entering kNoise sets the effect timer to kHeartPause, so the first effect waits that long and
// later ones follow every 0.3 seconds. The guest makes noise until mNoiseActive has elapsed.
void TCustomerBase::MakeNoise(float dt)
{
    mEffectTimer -= dt;
    if (mEffectTimer <= 0.0f) {
        mEffectTimer = 0.3f;
        EmitNoise();
    }
    if (mNoiseActive.Elapsed()) {
        RestoreOldState();
        mNoiseDelay.Reset();
    } else {
        mNoiseActive.Advance(dt);
    }
}

// ---- the photo ----

void TCustomerBase::UpdateCelebrityMale(float dt)
{
    if (mType != kCelebrity || mPhotoDone)
        return;
    // Reading the menu, eating or waiting to pay; the family's own eating states count too.
    if (mState != kReadMenu && (mState < kEatDessert || mState > 18) && mState != kWaitPay)
        return;
    mNoiseDelay.Advance(dt);
    if (!mNoiseDelay.Elapsed())
        return;
    // The delay starts over before the neighbours are looked at, so when none of them qualifies
    // the next try comes a full delay later and not on the next step.
    mNoiseDelay.Reset();
    // Kinds numbered above kBig do not pose, nor do guests waiting for food, in the middle of a
    // reaction or gone.
    const auto qualifies = [](const TCustomerBase* n) {
        if (!n || n->mType > kBig)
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
    const bool up = qualifies(mNeighbourUp);
    const bool down = qualifies(mNeighbourDown);
    if (!up && !down)
        return;
    // The guest with fewer hearts; the down neighbour on a tie.
    const bool chooseDown = down && (!up || mNeighbourDown->mHearts <= mNeighbourUp->mHearts);
    // Remembers the side, not the guest: 1 is down, 0 is up and other values mean nobody.
    // PhotoPartner looks the guest up through the neighbour link each time, so a cleared link
    // yields null.
    mPhotoPartnerDown = chooseDown ? 1 : 0;
    PlayGuestSound("audio/sfx/game/person_shoot.ogg");
    StartPhotoWith(chooseDown ? *mNeighbourDown : *mNeighbourUp, chooseDown);
    mPhotoDone = true;
}

TCustomerBase* TCustomerBase::PhotoPartner() const
{
    return mPhotoPartnerDown == 1 ? mNeighbourDown : mPhotoPartnerDown == 0 ? mNeighbourUp : nullptr;
}

// The end of a photo nobody took: both guests return to what they were doing without any hearts.
// While mDenyOrder is set, the pose is held past its time.
void TCustomerBase::StepPhoto(float dt)
{
    mPhotoActive.Advance(dt);
    if (!mPhotoActive.Elapsed() || mDenyOrder)
        return;
    ClearBubble();
    RestoreOldState();
    if (TCustomerBase* partner = PhotoPartner()) {
        partner->ClearBubble();
        partner->RestoreOldState();
        partner->SetLayer(mNormalLayer);
    }
    SetLayer(mNormalLayer);
}

// Each guest leaves kPhoto before it gets its two hearts, because IncreaseMood does not start the
// joy state from kPhoto. The joy itself is muted, which leaves the shutter sound alone.
void TCustomerBase::TakePhoto()
{
    PlayGuestSound("audio/sfx/game/tansy_shoot.ogg");
    RestoreOldState();
    ClearBubble();
    OnPhotoTaken();
    IncreaseMoodQuietly(2);
    if (TCustomerBase* partner = PhotoPartner()) {
        partner->ClearBubble();
        partner->RestoreOldState();
        partner->IncreaseMoodQuietly(2);
        partner->SetLayer(mNormalLayer);
    }
    SetLayer(mNormalLayer);
}

// ---- looks ----

bool TCustomerBase::ColorTint(int colour, CV50::TColor& tint)
{
    static constexpr float kTints[][3] = {{0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 0.8f, 0}, {0, 0, 1},
                                          {1, 1, 0},          {0.8f, 0.04f, 0.9f}, {0, 1, 0.8f}};
    if (colour < 0 || colour > 6)
        return false;
    tint = CV50::TColor(kTints[colour][0], kTints[colour][1], kTints[colour][2], 1.0f);
    return true;
}

// Brings picture, tint, legs and clip in line with mState and mMoodCase, and restarts the clip.
// Because it reads only these two members, DecreaseMood can borrow another state's looks through
// it. Only the body is told to play; the mask is tied to it by mMaster.
void TCustomerBase::ChangeTexture()
{
    mBody->Stop();
    mMask->Stop();
    // The initial state 30 has no pictures: nothing is shown until the first state.
    if (mState >= 0 && mState < kStates) {
        mBody->SetTexture(mBodyAnims[mState][mMoodCase]);
        if (mHasMasks)
            mMask->SetTexture(mMaskAnims[mState][mMoodCase]);
    }
    CV50::TColor tint;
    if (ColorTint(CustomerColor(), tint)) {
        mMask->GetDrawSpec().mColor = tint;
        mLegsMask->GetDrawSpec().mColor = tint;
    }
    // The photo shows the standing picture, so the legs are hidden although the guest has a seat.
    const bool legs = mState >= kPreview && mState <= kLeaveAngry && mState != kPhoto;
    mLegs->SetVisible(legs);
    mLegsMask->SetVisible(legs);

    // States 16 to 18 are the families' own eating states.
    const char* clip = "main";
    // Several states share a picture and differ in the clip. An angry wait in the queue and
    // kLeaveLine both use stand_very_angry, but the first plays "main" and the second "exit"; the
    // two greeting states share stand_hello in the same way. The picture of a state must therefore
    // contain the clip chosen here.
    switch (mState) {
    case kEatDessert:
    case kEatDish:
    case 17:
    case 18:
    case kDrink: clip = "eat"; break;
    case kEatChili: clip = "eatfast"; break;
    case 16: clip = "eatveryfast"; break;
    case kLeaveLine:
    case kDirectorNoise:
    case kHearNoise:
    case kLeaveAngry: clip = "exit"; break;
    case kGreetEnd: clip = "handdown"; break;
    default: break;
    }
    mBody->Play(CV50::str(clip));
}

// The body and legs take the position plus the seat offset, which is zero for a standing guest.
// With withTable off, the money and bonus picture keep their places while the guest moves.
void TCustomerBase::PlaceSprites(const CV50::TVec2& position, bool withTable)
{
    const CV50::TVec2 seat = IsSeated() ? mSeatOff : CV50::TVec2();
    if (withTable && IsSeated()) {
        PlaceGuestSprite(*mMoney, position + mMoneyOff);
        PlaceGuestSprite(*mBonusPicture, CV50::TVec2(position.x + seat.x + mPlateOff.x + mSeatOff.x + 10,
                                                     position.y + seat.y + mPlateOff.y + mSeatOff.y - 22));
    }
    PlaceGuestSprite(*mBody, position + seat);
    PlaceGuestSprite(*mLegs, position + seat + mLegsOff);
    if (IsSeated()) {
        // The steam hangs on the body, so these are offsets from the body and the position is not
        // added. The two puffs stand mSteamOff.x to either side and are turned by opposite angles.
        const float x = mSeatOff.x + mSitSteamOff.x, y = mSeatOff.y + mSitSteamOff.y + mSteamOff.y;
        PlaceTurnedGuestSprite(*mSteamLeft, CV50::TVec2(x - mSteamOff.x, y), mSteamRotation);
        PlaceTurnedGuestSprite(*mSteamRight, CV50::TVec2(x + mSteamOff.x, y), -mSteamRotation);
        MirrorGuestSprite(*mSteamLeft, !mLeftDir);
        MirrorGuestSprite(*mSteamRight, mLeftDir);
        onScreen::PlaceChild(*mMood, *mBody, mSitMoodOff);
    } else {
        PlaceTurnedGuestSprite(*mSteamLeft, CV50::TVec2(-mSteamOff.x, mSteamOff.y), 0.0f);
        PlaceTurnedGuestSprite(*mSteamRight, CV50::TVec2(mSteamOff.x, mSteamOff.y), 0.0f);
        MirrorGuestSprite(*mSteamLeft, true);
        MirrorGuestSprite(*mSteamRight, false);
        onScreen::PlaceChild(*mMood, *mBody, mStandMoodOff);
    }
}

// The hearts' matrix is relative to the body, so their top edge is scaled by the body before its y
// is added. With the body at 400, scale 0.5, hearts at -120 and half a height of 10, the result is
// 400 - 130 * 0.5 = 335. Taking the length of the matrix row makes the scale independent of
// rotation and mirroring.
float TCustomerBase::HeartsTop() const
{
    const CV50::TMat3& body = mBody->GetDrawSpec().mMatrix;
    const float scale = std::hypot(body.m[0][0], body.m[0][1]);
    return body.m[2][1] + (mMood->GetDrawSpec().mMatrix.m[2][1] - onScreen::HalfSize(*mMood).y) * scale;
}

void TCustomerBase::SetLeftDir(bool left)
{
    MirrorGuestSprite(*mBody, left);
    MirrorGuestSprite(*mLegs, left);
    MirrorGuestSprite(*mMood, left);
    // The offsets are negated in place, so this may happen only on a real change of side; a
    // repeated call would otherwise flip them back. A bubble offset of (30, -80) becomes (-30,
    // -120) facing left and (30, -80) again on turning back.
    if (left != mLeftDir) {
        for (CV50::TVec2* offset : {&mSitHeadOff, &mSitMoodOff, &mCloudOff, &mPlateOff, &mMoneyOff, &mLegsOff, &mSeatOff,
                                    &mSitSteamOff})
            offset->x = -offset->x;
        mCloudOff.y += left ? -kLeftCloudRise : kLeftCloudRise;
    }
    PlaceBubble();
    mLeftDir = left;
}

void TCustomerBase::SetAlpha(float alpha, bool withSteam)
{
    for (CV50::TSprite* sprite : {static_cast<CV50::TSprite*>(mBody.get()), static_cast<CV50::TSprite*>(mMask.get()),
                                  static_cast<CV50::TSprite*>(mMood.get()), static_cast<CV50::TSprite*>(mLegs.get()),
                                  static_cast<CV50::TSprite*>(mLegsMask.get())})
        sprite->GetDrawSpec().mAlpha = alpha;
    if (withSteam) {
        mSteamLeft->GetDrawSpec().mAlpha = alpha;
        mSteamRight->GetDrawSpec().mAlpha = alpha;
    }
}

// Returns true while the fade is still running. The step is clamped, so 0.95 plus 0.1 ends at
// exactly 1 and reports the end.
bool TCustomerBase::Appear(float dt)
{
    const float alpha = std::min(1.0f, mBody->GetDrawSpec().mAlpha + kFadeSpeed * dt);
    SetAlpha(alpha, false);
    return alpha < 1.0f;
}

bool TCustomerBase::Disappear(float dt)
{
    const float alpha = std::max(0.0f, mBody->GetDrawSpec().mAlpha - kFadeSpeed * dt);
    // The steam fades along only if it is playing at the time.
    SetAlpha(alpha, mSteamLeft->IsPlaying(0));
    return alpha > 0.0f;
}

void TCustomerBase::ShowMood(bool show)
{
    mMood->SetVisible(show);
}

void TCustomerBase::UpdateHearts(float dt)
{
    RiseHearts(mHeartEffects, mEffectTimer, dt, CustomerPosition() + (IsSeated() ? mSitHeadOff : mStandHeadOff),
               [this] { return HeartDraw(); });
}

// Lets one heart go every kHeartPause until none are left. The counter and timer come in by
// reference and are changed here, so the caller keeps them between steps. Each heart uses two
// draws, the first for its curve and the second for its place.
void TCustomerBase::RiseHearts(int& left, float& timer, float dt, const CV50::TVec2& head,
                               const std::function<float()>& draw)
{
    if (left <= 0)
        return;
    timer -= dt;
    if (timer > 0.0f)
        return;
    --left;
    timer = kHeartPause;
    const int curve = RisingHeartCurve(draw());
    CV50::TVec2 start = head;
    // A draw from 0 to 1 spreads the start over 20 to either side of the head; 0.75 gives +10.
    start.x += draw() * 40.0f - 20.0f;
    new TFHFXHippieHeart(start, CV50::str(levelSources::kEveryHeartCurves[curve - 1].mFile));
}

int TCustomerBase::RisingHeartCurve(float draw)
{
    return draw < 0.3f ? 2 : draw < 0.6f ? 1 : 3;
}

// Steam bursts out at one chosen frame of the body's clip, which depends on posture and mood, so
// that it matches the drawn movement. It is shown just as long as it plays, and a content guest or
// one outside the waiting states starts none.
void TCustomerBase::UpdateAnger()
{
    const bool steaming = mSteamLeft->IsPlaying(0);
    mSteamLeft->SetVisible(steaming);
    mSteamRight->SetVisible(steaming);
    if (mMoodCase == 0)
        return;
    int frame = 0;
    switch (mState) {
    case kWait:
    case kDirectorNoise: frame = mMoodCase == 1 ? mStandAngrySteamFrame : mStandVeryAngrySteamFrame; break;
    case kPreview:
    case kWaitDish:
    case kWaitDessert:
    case kWaitPay: frame = mMoodCase == 1 ? mSitAngrySteamFrame : mSitVeryAngrySteamFrame; break;
    default: return;
    }
    // The body can stay on the same frame for several steps, so a burst under way is not started
    // again.
    if (mBody->GetCurrentFrame() == frame && !steaming) {
        mSteamLeft->Play(CV50::str("main"));
        mSteamRight->Play(CV50::str("main"));
        mSteamLeft->SetVisible(true);
        mSteamRight->SetVisible(true);
    }
}

void TCustomerBase::AnimateBonus(TBezierFunctionUnion& curve, float dt)
{
    curve.Advance(dt);
    TUtils::SetSpriteScale(mBonusPicture.get(), curve.getValue(CV50::str("scale"), 1.0f));
    // Alpha follows the curve until it reaches 1 and then stays there, while the scale keeps
    // following. PutUpBonus sets it to 0 so that the curve takes hold again.
    if (mBonusPicture->GetDrawSpec().mAlpha < 1.0f)
        mBonusPicture->GetDrawSpec().mAlpha = curve.getValue(CV50::str("alpha"), 1.0f);
}

// Opening uses mBonusCurve, which kWaitPay advances; otherwise mBonusBigCurve is started, which
// kGoneDirty advances. Each call reports a power-up to the statistics, so kWaitPay checks
// mBonusShown before calling.
void TCustomerBase::PutUpBonus(bool opening)
{
    // Called before mBonus is read, so a family that changes the bonus here gets the matching
    // picture.
    if (opening)
        OnBonusOpening();
    const char* texture = mBonus == kBonusSpeed    ? "restaurants/common/tansy_speed_bonus"
                          : mBonus == kBonusHearts ? "restaurants/common/hearts_bonus"
                                                   : nullptr;
    if (texture)
        if (TResourceManager* resources = TResourceManager::GetInstance())
            mBonusPicture->SetTexture(resources->GetAnimTexture(CV50::str(texture), false));
    mBonusPicture->Play(CV50::str("main"));
    mBonusPicture->SetLayer(mBody->GetLayer() + 7);
    mBonusPicture->GetDrawSpec().mAlpha = 0.0f;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
    if (TBezierFunctionUnion* curve = (opening ? mBonusCurve : mBonusBigCurve).get())
        curve->Start(true);
    mBonusPicture->SetVisible(true);
    mBonusShown = true;
    if (TStatistics* statistics = TStatistics::GetInstance())
        statistics->PowerupAppeared();
}
