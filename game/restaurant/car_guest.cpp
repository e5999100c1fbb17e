// TCarGuest: the sprite tree, the pictures, the states, the mood and the payment of a car.
#include "restaurant/car_guest.h"

#include "core/mat.h"
#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/customer.h"
#include "restaurant/day_clock.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/score_sys.h"
#include "shell/metrics.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <algorithm>

namespace {

// The patience is configured whole; the car loses one heart per eleventh of it.
constexpr float kPatienceSlices = 11.0f;
// The first gong comes a fifth of a gong interval after the arrival.
constexpr float kFirstGongAdvance = 0.8f;
// Kinds 0 to 8 have their guest's offset in the window file.
constexpr int kKindsInCar = 9;
// Where the money and delivery texts of a hand-over start, and where a car leaving angry costs.
const CV50::TVec2 kScorePlace(630, 140);
const CV50::TVec2 kPenaltyPlace(660, 140);

// The running level's record, or null without user data, so callers check it before counting.
TLevelData* CarRecord()
{
    TUserData* user = TUserData::GetInstance();
    return user ? &user->mCurrentRecord : nullptr;
}

bool CarGamePaused()
{
    TUtils* utils = TUtils::GetInstance();
    return utils && utils->GetTimer(TUtils::kGameTimer).IsPaused();
}

std::shared_ptr<CV50::TAnimatedSprite> GameClockSprite(const std::shared_ptr<CV50::TAnimatedSprite>& sprite, int blend)
{
    // On the game timer's clock these clips keep time with the game rather than with the
    // interface.
    if (TUtils* utils = TUtils::GetInstance())
        sprite->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    sprite->GetDrawSpec().mBlendMode = blend;
    sprite->SetVisible(false);
    return sprite;
}

// Writes only the translation, row 2, so it can be mixed in any order with SetSpriteLinear, which
// writes only the 2x2 part.
void PlaceSprite(CV50::TSprite& sprite, const CV50::TVec2& position)
{
    sprite.GetDrawSpec().mMatrix.m[2][0] = position.x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = position.y;
}

// The 2x2 part becomes the given matrix's; the translation stays.
void SetSpriteLinear(CV50::TSprite& sprite, const CV50::TMat3& linear)
{
    CV50::TMat3& matrix = sprite.GetDrawSpec().mMatrix;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            matrix.m[row][column] = linear.m[row][column];
}

} // namespace

// Builds the sprite tree: the mood and the guest's body hang on the car, the mask and both steam
// clips on the body. Everything starts hidden and without textures; LoadPictures and ShowSprites
// follow later. AttachSprites is left to the derived class, which may still add sprites of its
// own.
TCarGuest::TCarGuest()
{
    mCar = CV50::TSprite::Create(0, nullptr);
    mCar->SetVisible(false);
    mBody = GameClockSprite(CV50::TAnimatedSprite::Create(-2), CV50::kBlendNormal);
    mMask = std::make_shared<TSynchroAnimatedSprite>(1);
    GameClockSprite(mMask, CV50::kBlendAdditiveAlpha);
    // The mask now holds the body, and AddChild below makes the body hold the mask. The destructor
    // has to break this ring, or neither sprite would ever be freed.
    mMask->mMaster = mBody;
    mMood = GameClockSprite(CV50::TAnimatedSprite::Create(2), CV50::kBlendNormal);
    mSteamLeft = GameClockSprite(CV50::TAnimatedSprite::Create(4), CV50::kBlendNormal);
    mSteamRight = GameClockSprite(CV50::TAnimatedSprite::Create(4), CV50::kBlendNormal);
    mBody->AddChild(mMask);
    mBody->AddChild(mSteamLeft);
    mBody->AddChild(mSteamRight);
    mCar->AddChild(mMood);
    mCar->AddChild(mBody);
    mBody->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    mSteamRight->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    // A guest counts as soon as the car is built, whether or not it is served in the end.
    if (TLevelData* record = CarRecord())
        ++record->mCustomersTotal;
}

TCarGuest::~TCarGuest()
{
    // The holder was given this object as a raw pointer, so it has to forget it before the object
    // is gone.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->RemoveChild(mCar);
        holder->RemoveSyncObject(this);
    }
    // The mask holds its master, which holds the mask as a child.
    mMask->mMaster.reset();
}

void TCarGuest::AttachSprites()
{
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->AddChild(mCar);
        holder->AddSyncObject(this);
    }
}

// ---- configuration and pictures ----

void TCarGuest::StartTimers()
{
    // Both ends of the interval shrink alike: a patience of 55 to 66 s becomes slices of 5 to 6 s.
    // The members are changed in place, so a second call without reading them again would divide
    // twice.
    mSitWait.mMax /= kPatienceSlices;
    mSitWait.mMin /= kPatienceSlices;
    mGong.Reset();
    // Reset comes first because the advance is measured on the interval's current duration. With a
    // gong every 10 s, 8 s are already gone and the first one comes after 2 s.
    mGong.Advance(kFirstGongAdvance * mGong.mDuration);
}

// The caller passes the readers, so each car class decides for itself what a missing value means.
void TCarGuest::ReadKind(const TiXmlElement* kind, const TiXmlElement* root, TIntReader readInt, TFloatReader readFloat)
{
    mSitAngrySteamFrame = readInt(kind, "sit_angry_steam_frame", contentNumber::kFrame);
    mSitVeryAngrySteamFrame = readInt(kind, "sit_very_angry_steam_frame", contentNumber::kFrame);
    mDeliverIncTime = readFloat(kind, "deliver_inc_mood_time", contentNumber::kSeconds);
    mCoffeePoints1 = readInt(root, "coffee_inc_mood_points1", contentNumber::kMood);
    mCoffeePoints2 = readInt(root, "coffee_inc_mood_points2", contentNumber::kMood);
    mFastServicePoints = readInt(root, "fast_service_inc_mood_points", contentNumber::kMood);
}

CV50::TVec2 TCarGuest::CarPlace(const TiXmlElement* window)
{
    return buildRead::BoardPlace(window, "car_pos_x", "car_pos_y");
}

void TCarGuest::ReadWindow(const TiXmlElement* window, TFloatReader readFloat)
{
    // Kind 3 reads "customer4_off_x" and "customer4_off_y". A kind outside 0 to 8 leaves
    // mCustomerOffset as it was.
    if (mType >= 0 && mType < kKindsInCar)
        mCustomerOffset = CV50::TVec2(readFloat(window, CV50::str::getFormatted("customer%d_off_x", mType + 1).get_utf8(), contentNumber::kCoordinate),
                                      readFloat(window, CV50::str::getFormatted("customer%d_off_y", mType + 1).get_utf8(), contentNumber::kCoordinate));
    mMoodOffset = CV50::TVec2(readFloat(window, "mood_off_x", contentNumber::kCoordinate), readFloat(window, "mood_off_y", contentNumber::kCoordinate));
    mCloudOffset = CV50::TVec2(readFloat(window, "cloud_off_x", contentNumber::kCoordinate), readFloat(window, "cloud_off_y", contentNumber::kCoordinate));
    mSteamOffset = CV50::TVec2(readFloat(window, "steam_off_x", contentNumber::kCoordinate), readFloat(window, "steam_off_y", contentNumber::kCoordinate));
    mSteamRotation = readFloat(window, "steam_rotation", contentNumber::kAngle);
    mCarPos = CarPlace(window);

    PlaceSprite(*mBody, mCustomerOffset);
    PlaceSprite(*mMood, mMoodOffset);
    // The two ears mirror each other: the angles have opposite signs, and so do the x offsets
    // below. An offset of (20, -30) puts the left steam at (-20, -30) and the right one at (20,
    // -30).
    SetSpriteLinear(*mSteamLeft, CV50::TMat3().Rotate(mSteamRotation));
    SetSpriteLinear(*mSteamRight, CV50::TMat3().Rotate(-mSteamRotation));
    PlaceSprite(*mSteamLeft, CV50::TVec2(-mSteamOffset.x, mSteamOffset.y));
    PlaceSprite(*mSteamRight, mSteamOffset);
    SetSpriteLinear(*mBody, CV50::TMat3().Scale(readFloat(window, "customer_scale", contentNumber::kScale)));
}

void TCarGuest::LoadPictures(bool masks)
{
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        const auto steam = resources->GetAnimTexture(CV50::str("customers/ear_steam"), false);
        mSteamLeft->SetTexture(steam);
        mSteamRight->SetTexture(steam);
        // The row is the state's number and the column the mood case, 0 for happy to 2 for very
        // angry, because ChangeTexture indexes by mState and mMoodCase. A changed order of the
        // states needs the same change here. Only the second row differs by mood.
        static constexpr const char* kRows[kPictureRows][3] = {
            {"sit_happy", "sit_happy", "sit_happy"},
            {"sit_happy", "sit_angry", "sit_very_angry"},
            {"sit_glad", "sit_glad", "sit_glad"},
            {"sit_glad", "sit_glad", "sit_glad"},
            {"sit_very_angry", "sit_very_angry", "sit_very_angry"}};
        // Folders count from 1 with two digits: kind 0 uses "customers/01/", kind 9 uses
        // "customers/10/".
        const CV50::str folder = CV50::str::getFormatted(mType + 1 <= 9 ? "customers/0%d/" : "customers/%d/", mType + 1);
        for (int row = 0; row < kPictureRows; ++row)
            for (int mood = 0; mood < 3; ++mood) {
                mBodyTextures[row][mood] = resources->GetAnimTexture(folder + kRows[row][mood], false);
                if (masks)
                    mMaskTextures[row][mood] = resources->GetAnimTexture(folder + kRows[row][mood] + "_mask", false);
            }
        mMood->SetTexture(resources->GetAnimTexture(CV50::str("customers/mood"), false));
    }
    // The mood picture has one frame per number of hearts, so the heart count is the frame.
    mMood->SetCurrentFrame(mHearts);
}

// The steam is left out, since UpdateAnger shows it only while its clip plays.
void TCarGuest::ShowSprites(bool show)
{
    for (CV50::TSprite* sprite : {mCar.get(), static_cast<CV50::TSprite*>(mBody.get()),
                                  static_cast<CV50::TSprite*>(mMask.get()), static_cast<CV50::TSprite*>(mMood.get())})
        sprite->SetVisible(show);
}

void TCarGuest::GraphicsSync()
{
    // The mask takes the body's very frame, so the tint can't slip off the guest.
    mMask->SetCurrentFrame(mBody->GetCurrentFrame());
}

void TCarGuest::ChangeTexture()
{
    // Before the car shows (and once it is gone) there is no picture to change.
    if (mState < 0 || mState >= kPictureRows)
        return;
    mBody->Stop();
    mMask->Stop();
    mBody->SetTexture(mBodyTextures[mState][mMoodCase]);
    mMask->SetTexture(mMaskTextures[mState][mMoodCase]);
    float rgb[3];
    // For a colour without a tint the mask keeps the colour it had.
    if (TLRCustomer::ColorTint(TintColour(), rgb))
        mMask->GetDrawSpec().mColor = CV50::TColor(rgb[0], rgb[1], rgb[2], 1.0f);
    // Swapping the texture restarts the clip from its beginning, so callers avoid this while a
    // clip has to play to its end.
    mBody->Play(CV50::str(mState == kLeaveAngry ? "exit" : "main"));
}

// ---- states ----

void TCarGuest::SetState(int state)
{
    // A change asked for during a pause is dropped, not queued; the caller has to ask again.
    // Asking for the current state does nothing, so its entry effects don't repeat.
    if (CarGamePaused() || state == mState)
        return;
    // Runs while mState still holds the old state, which the kGlad case saves; swapping these two
    // lines would make the reaction return to itself.
    EnterState(state);
    mState = state;
    ChangeTexture();
}

void TCarGuest::ExitRecord()
{
    if (TStatistics* statistics = TStatistics::GetInstance())
        statistics->CustomerLeft(false, mHearts);
    TMetrics::CustomerExit(1, 1, mHearts, mTimeTotal, 0, 0, mTimeDish, 0, 0, mHeartsGained);
}

void TCarGuest::EnterState(int state)
{
    TLevelData* record = CarRecord();
    switch (state) {
    case kDriveIn:
        ShowSprites(true);
        // From its first frame it stands where its way begins, not at the window.
        if (mCurve) {
            mCurve->Start(false);
            // A step of zero length reads the curve at its start and puts the car there before the
            // first real step.
            Appear(0.0f);
        }
        break;
    case kAtWindow:
        MakeOrder();
        ShowCloud(true);
        // The patience starts only now, so the drive in costs no hearts.
        mSitWait.Reset();
        fx::PlaySound(CV50::str("audio/sfx/game/car_appear.ogg"));
        mGongReady = true;
        break;
    case kGlad:
        // StepCar goes back to this state when the glad clip ends.
        if (mState != kGlad)
            mOldState = mState;
        if (mHappySound)
            fx::PlaySound(CV50::str("audio/sfx/game/person_happy.ogg"));
        // A muted reaction is muted once; the next one sounds again unless its caller mutes it
        // too.
        mHappySound = true;
        break;
    case kLeaveHappy:
        ShowCloud(false);
        mMood->SetVisible(false);
        fx::PlaySound(CV50::str("audio/sfx/game/car_exit_happy.ogg"));
        ExitRecord();
        if (record)
            ++record->mCustomersServed;
        if (mCurve)
            mCurve->Start(false);
        break;
    case kLeaveAngry:
        DropOrders();
        ShowCloud(false);
        mMood->SetVisible(false);
        if (TLRScoreSys* scores = Scores()) {
            // A gray guest costs the VIP penalty, the other colours the ordinary one.
            if (TintColour() == kColorGray)
                scores->AddVipPenalty(kPenaltyPlace);
            else
                scores->AddPenalty(kPenaltyPlace);
        }
        if (record)
            ++record->mCustomersLostOnDriveThrough;
        fx::PlaySound(CV50::str("audio/sfx/game/car_exit_angry.ogg"));
        // The bell rings for an angry departure too, once WatchFromWindow picks the flag up.
        mGongReady = true;
        ExitRecord();
        if (mCurve)
            mCurve->Start(false);
        break;
    case kGone:
        ShowSprites(false);
        mSteamLeft->SetVisible(false);
        mSteamRight->SetVisible(false);
        break;
    default: break;
    }
}

bool TCarGuest::Drive(const char* xCurve, const char* yCurve, float dt)
{
    // Without a curve the way counts as finished at once, so the car is at the window, or gone, on
    // its next step.
    if (!mCurve)
        return false;
    mCurve->Advance(dt);
    DriveTo(CV50::TVec2(mCurve->getValue(CV50::str(xCurve), 0.0f), mCurve->getValue(CV50::str(yCurve), 0.0f)));
    // True while there is still way to go. The end position is applied before the answer turns
    // false.
    return !mCurve->IsComplete();
}

bool TCarGuest::Appear(float dt)
{
    return Drive("appear_x", "appear_y", dt);
}

bool TCarGuest::Disappear(float dt)
{
    return Drive("disappear_x", "disappear_y", dt);
}

bool TCarGuest::IsGongReady()
{
    // Reading the flag clears it, so each gong rings the bell once.
    const bool ready = mGongReady;
    mGongReady = false;
    return ready;
}

void TCarGuest::WatchFromWindow(CV50::TAnimatedSprite* bell, bool windowPointed)
{
    // IsGongReady is asked first, so the flag is used up even without a bell and can't ring late.
    if (IsGongReady() && bell)
        bell->Play(CV50::str("main"));
    if (mState == kAtWindow)
        mDenyDecreaseMood = windowPointed && IsOrderBlinking();
}

void TCarGuest::ShowCloud(bool show)
{
    if (show)
        Bubble().Show();
    else
        Bubble().Hide();
}

void TCarGuest::PlaceCar(const CV50::TVec2& position)
{
    kitchenArt::Place(*mCar, position);
    Bubble().SetPosition(position + mCloudOffset);
}

void TCarGuest::LayCar(int layer)
{
    mCar->SetLayer(layer);
    Bubble().SetLayer(layer + 5);
}

void TCarGuest::StepCar(float dt)
{
    // A glad reaction counts as the state it interrupted, so the times run on through it.
    const int s = mState == kGlad ? mOldState : mState;
    // Relies on the order of the states' numbers: those up to kGlad count as waiting time, the
    // later ones don't.
    if (s <= kGlad)
        mTimeTotal += dt;
    if (s == kAtWindow)
        mTimeDish += dt;
    if (mHearts <= 0) {
        mHearts = 0;
        // A car already leaving leaves only once.
        const int guard = GuardState();
        // Stands before the pause check and is tried on every step, so a departure that SetState
        // dropped during a pause still happens afterwards.
        if (guard != kLeaveHappy && guard != kLeaveAngry && guard != kGone)
            SetState(kLeaveAngry);
    }
    if (CarGamePaused() || dt == 0.0f || mState == kGone || mState == kCreated)
        return;
    UpdateAnger();
    UpdateHearts(dt);
    GraphicsSync();
    Bubble().Update(dt);
    switch (mState) {
    case kDriveIn:
        if (!Appear(dt))
            SetState(kAtWindow);
        break;
    case kAtWindow:
        // DecreaseMood has played one angry clip over the state's own pictures; when it ends,
        // those come back.
        if (mRestoreAfterAnger && !mBody->IsPlaying(0)) {
            ChangeTexture();
            mRestoreAfterAnger = false;
        }
        // The time for fast service runs down only at the window and stops just below zero, where
        // FastServiceBonus no longer pays.
        if (mDeliverIncTime >= 0.0f)
            mDeliverIncTime -= TDayClock::Share(dt);
        mSitWait.Advance(TDayClock::Share(dt));
        // Each slice used up costs one heart. The slice starts anew even when the mood guard
        // refused the loss, so a guarded slice is forgiven, not postponed.
        if (mSitWait.Elapsed()) {
            DecreaseMood(1);
            mSitWait.Reset();
        }
        break;
    case kGlad:
        if (!mBody->IsPlaying(0)) {
            // Set directly and not through SetState: entering kAtWindow again would replay the
            // arrival sound, refill the patience and make the order once more.
            mState = mOldState;
            ChangeTexture();
        }
        break;
    case kLeaveHappy:
    case kLeaveAngry:
        if (!Disappear(dt))
            SetState(kGone);
        break;
    default: break;
    }
    // Asked again after the switch, because the state may have just changed: a car that arrived on
    // this step starts its gong now, and one that has just left rings no more.
    if (mState == kAtWindow) {
        mGong.Advance(dt);
        if (mGong.Elapsed()) {
            fx::PlaySound(CV50::str("audio/sfx/game/car_gong.ogg"));
            mGong.Reset();
            mGongReady = true;
        }
    }
}

// ---- mood ----

void TCarGuest::UpdateStateCase()
{
    // Up to 2 hearts is case 2, very angry; 3 and 4 are case 1; 5 and more are case 0.
    const int moodCase = mHearts <= 2 ? 2 : mHearts <= 4 ? 1 : 0;
    if (moodCase == mMoodCase)
        return;
    mMoodCase = moodCase;
    // During a glad reaction only the case is stored. A new texture would restart the clip, and
    // StepCar picks the right picture once it ends.
    if (mState != kGlad)
        ChangeTexture();
}

void TCarGuest::IncreaseMood(int points, bool quiet)
{
    const int guard = GuardState();
    // Only a guest who is waiting or glad can gain hearts.
    if (guard == kDriveIn || guard == kLeaveHappy || guard == kLeaveAngry || guard == kGone || guard == kCreated)
        return;
    mHeartEffects = TCustomerBase::kRisingHearts;
    mEffectTimer = TCustomerBase::kHeartPause;
    const int before = mHearts;
    // Points of 0 stand for the fast service points. The sum stops at kMaxHearts, and only real
    // gains are counted: one heart below the maximum, 2 points add 1 to mHeartsGained.
    mHearts = std::min(kMaxHearts, mHearts + (points == 0 ? mFastServicePoints : points));
    mHeartsGained += std::max(0, mHearts - before);
    mMood->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (!quiet && mState != kGlad)
        SetState(kGlad);
}

void TCarGuest::DecreaseMood(int points)
{
    const int guard = GuardState();
    if (mDenyDecreaseMood || guard == kDriveIn || guard == kLeaveHappy || guard == kLeaveAngry || guard == kGone ||
        guard == kCreated)
        return;
    // More points than hearts can't go below zero, and reaching zero sends the car off angry.
    mHearts -= points;
    if (mHearts <= 0) {
        mHearts = 0;
        SetState(kLeaveAngry);
    }
    mMood->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (mHearts > 0 && mMoodCase >= 1) {
        // One very angry "exit" clip, then the pictures of the state again.
        const int state = mState;
        const int moodCase = mMoodCase;
        // The fields are borrowed just long enough for ChangeTexture to pick the angry departure's
        // picture and clip. SetState would run the real departure, with its penalty and lost
        // orders.
        mState = kLeaveAngry;
        mMoodCase = 2;
        ChangeTexture();
        mState = state;
        mMoodCase = moodCase;
        mRestoreAfterAnger = true;
    }
}

void TCarGuest::UpdateHearts(float dt)
{
    // The hearts rise from where the guest sits in the car, wherever the car is now.
    TCustomerBase::RiseHearts(mHeartEffects, mEffectTimer, dt, CarPosition() + mCustomerOffset,
                              [this] { return HeartDraw(); });
}

void TCarGuest::UpdateAnger()
{
    const bool steaming = mSteamLeft->IsPlaying(0);
    mSteamLeft->SetVisible(steaming);
    mSteamRight->SetVisible(steaming);
    // A happy guest never steams, nor does one who isn't waiting at the window.
    if (mState != kAtWindow || mMoodCase == 0)
        return;
    const int frame = mMoodCase == 1 ? mSitAngrySteamFrame : mSitVeryAngrySteamFrame;
    // The body's clip sets the moment: at the configured frame both ears start together. The
    // steaming check keeps them from starting over while the body stays on that frame for several
    // updates.
    if (mBody->GetCurrentFrame() == frame && !steaming) {
        for (CV50::TAnimatedSprite* steam : {mSteamLeft.get(), mSteamRight.get()}) {
            steam->Play(CV50::str("main"));
            steam->SetVisible(true);
        }
    }
}

// ---- at the window ----

void TCarGuest::TakeCoffee()
{
    fx::PlaySound(CV50::str("audio/sfx/game/tansy_bring_coffee.ogg"));
    // Coffee has its own sound, so the happy one is held back. The old value is put back
    // afterwards, because entering kGlad sets the flag to true.
    const bool sound = mHappySound;
    mHappySound = false;
    const TLevelData* record = CarRecord();
    IncreaseMood(record && record->mUpgCoffee > 1 ? mCoffeePoints2 : mCoffeePoints1, false);
    mHappySound = sound;
    // Usually IncreaseMood has already done this, and the call then changes nothing.
    SetState(kGlad);
}

void TCarGuest::FastServiceBonus()
{
    if (mDeliverIncTime > 0.0f)
        IncreaseMood(mFastServicePoints, false);
}

void TCarGuest::PayAtWindow(int cost, int quality, int qualityHearts, bool last)
{
    // The second offset serves a mBothHands of 1, the first any other value.
    const CV50::TVec2 place = kScorePlace + mScoreOffsets[mBothHands == 1 ? 1 : 0];
    if (TLRScoreSys* scores = Scores()) {
        // Only the last order pays a tip.
        scores->AddMoney(place, cost, last ? mHearts : 0);
        // With a quality to show, the delivery text moves 60 to the right so that it doesn't cover
        // the money.
        scores->AddDeliver(quality > 0 ? place + CV50::TVec2(60, 0) : place, quality, false);
    }
    // Comes after the money, so the tip doesn't count this heart: a guest with 4 hearts tips for 4
    // and then has 5.
    if (quality > 0)
        IncreaseMood(qualityHearts, false);
    fx::PlaySound(CV50::str("audio/sfx/game/tansy_bring.ogg"));
    // Last, so that it replaces the glad reaction the lines above may have started, and the exit
    // record includes the hearts just gained.
    if (last)
        SetState(kLeaveHappy);
}
