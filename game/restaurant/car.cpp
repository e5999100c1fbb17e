// TLRCar: the sprite tree, the configuration, the states, the mood and the hand-over.
#include "restaurant/car.h"

#include "core/mat.h"
#include "framework/audio_manager.h"
#include "framework/bezier_function_union.h"
#include "framework/fx_particles.h"
#include "framework/math.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/str_utils.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "restaurant/car_cloud.h"
#include "restaurant/car_place.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer_file.h"
#include "restaurant/dish.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/score_sys.h"
#include "shell/metrics.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr const char* kCustomersFile = "config/{world}/c_customers.xml";
// The patience is configured whole; the car loses one heart per eleventh of it.
constexpr float kPatienceSlices = 11.0f;
// The first gong comes a fifth of a gong interval after the arrival.
constexpr float kFirstGongAdvance = 0.8f;
// Kinds 0 to 8 have their guest's offset in the window file.
constexpr int kKindsInCar = 9;

TLevelData* CarRecord()
{
    TUserData* user = TUserData::GetInstance();
    return user ? &user->mCurrentRecord : nullptr;
}

bool CarClockPaused()
{
    TUtils* utils = TUtils::GetInstance();
    return utils && utils->GetTimer(TUtils::kGameTimer).IsPaused();
}

TLROrder OnlyProduct(eProduct product)
{
    return TLROrder(product, kProductNone, kProductNone, kProductNone, kProductNone);
}

void PlaceCarSprite(CV50::TSprite& sprite, const CV50::TVec2& position)
{
    sprite.GetDrawSpec().mMatrix.m[2][0] = position.x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = position.y;
}

// The 2x2 part becomes the given matrix's; the translation stays.
void SetCarSpriteLinear(CV50::TSprite& sprite, const CV50::TMat3& linear)
{
    CV50::TMat3& matrix = sprite.GetDrawSpec().mMatrix;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            matrix.m[row][column] = linear.m[row][column];
}

void SetCarSpriteMirror(CV50::TSprite& sprite, bool mirrored)
{
    if (mirrored)
        sprite.GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    else
        sprite.GetDrawSpec().mFlags &= ~CV50::kDrawMirrorX;
}

int CarScoreCost(int index)
{
    const TLRScoreSys* scores = TLRScoreSys::GetInstance();
    return scores ? scores->GetCost(index) : 0;
}

} // namespace

void TLRCar::PlaySound(const char* name)
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str(name));
}

TLRCar::TLRCar()
{
    mCloud = std::make_unique<TLRCarCloud>();
    mBody = CV50::TSprite::Create(0, nullptr);
    mBack = CV50::TSprite::Create(-4, nullptr);
    mHeartsSprite = CV50::TAnimatedSprite::Create(2);
    mGuest = CV50::TAnimatedSprite::Create(-2);
    mMask = std::make_shared<TSynchroAnimatedSprite>(1);
    mMask->mMaster = mGuest;
    mSteamLeft = CV50::TAnimatedSprite::Create(4);
    mSteamRight = CV50::TAnimatedSprite::Create(4);
    SetCarSpriteMirror(*mGuest, true);
    SetCarSpriteMirror(*mSteamLeft, false);
    SetCarSpriteMirror(*mSteamRight, true);

    TUtils* utils = TUtils::GetInstance();
    for (CV50::TAnimatedSprite* sprite :
         {mHeartsSprite.get(), mGuest.get(), static_cast<CV50::TAnimatedSprite*>(mMask.get()), mSteamLeft.get(),
          mSteamRight.get()}) {
        sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
        if (utils)
            sprite->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    }
    mMask->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    for (CV50::TSprite* sprite : {mBody.get(), mBack.get()})
        sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    mBody->AddChild(mBack);
    mBody->AddChild(mHeartsSprite);
    mBody->AddChild(mGuest);
    mGuest->AddChild(mMask);
    mGuest->AddChild(mSteamLeft);
    mGuest->AddChild(mSteamRight);
    ShowSprites(false);
    mSteamLeft->SetVisible(false);
    mSteamRight->SetVisible(false);

    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->AddChild(mBody);
        holder->AddSyncObject(this);
    }
    if (TLevelData* record = CarRecord())
        ++record->mCustomersTotal;
}

TLRCar::~TLRCar()
{
    mCloud.reset();
    mDrive.reset();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        holder->RemoveChild(mBody);
        holder->RemoveSyncObject(this);
    }
    // The mask holds its master, which holds the mask as a child.
    mMask->mMaster.reset();
}

void TLRCar::ShowSprites(bool show)
{
    for (CV50::TSprite* sprite : {mBody.get(), mBack.get(), static_cast<CV50::TSprite*>(mGuest.get()),
                                  static_cast<CV50::TSprite*>(mMask.get()), static_cast<CV50::TSprite*>(mHeartsSprite.get())})
        sprite->SetVisible(show);
}

// ---- set up by the queue ----

void TLRCar::SetCustomerType(int kind)
{
    mKind = kind;
    ChangeTexture();
}

void TLRCar::SetColor(eCustomerColor colour)
{
    mColor = colour;
    ChangeTexture();
}

void TLRCar::SetOrder(const TLROrder& order)
{
    if (!order.empty())
        mOrders.push_back(order);
}

void TLRCar::Init()
{
    using namespace kitchenXml;
    CV50::str file;
    const TiXmlElement* root = customerFile::Root(kCustomersFile, file);
    const TiXmlElement* kind = customerFile::Child(root, customerFile::KindElement(mKind), file);
    customerFile::LoadInterval(mPatience, kind, "time_sit_wait", file);
    customerFile::LoadInterval(mGongInterval, kind, "time_gong", file);
    mGongInterval.Reset();
    mGongInterval.Advance(kFirstGongAdvance * mGongInterval.mDuration);
    mPatience.mMax /= kPatienceSlices;
    mPatience.mMin /= kPatienceSlices;

    // The window reports what its file lacks; a car without it stands at (0, 0).
    const TiXmlElement* window = TLRCarPlace::WindowRoot();
    mHitBox.Clear();
    if (const TiXmlElement* bbox = window ? window->FirstChildElement("bbox") : nullptr)
        mHitBox.Load(bbox);
    if (mKind >= 0 && mKind < kKindsInCar)
        mGuestOff = CV50::TVec2(Float(window, CV50::str::getFormatted("customer%d_off_x", mKind + 1).get_utf8()),
                                Float(window, CV50::str::getFormatted("customer%d_off_y", mKind + 1).get_utf8()));
    mBackOff = strUtils::strToVec2(Text(window, "back_off"));
    mMoodOff = CV50::TVec2(Float(window, "mood_off_x"), Float(window, "mood_off_y"));
    mCloudOff = CV50::TVec2(Float(window, "cloud_off_x"), Float(window, "cloud_off_y"));
    mSteamOff = CV50::TVec2(Float(window, "steam_off_x"), Float(window, "steam_off_y"));
    mSteamRotation = Float(window, "steam_rotation");

    mAngrySteamFrame = Int(kind, "sit_angry_steam_frame");
    mVeryAngrySteamFrame = Int(kind, "sit_very_angry_steam_frame");
    mDeliverWindow = Float(kind, "deliver_inc_mood_time");
    mCoffeeMood1 = Int(root, "coffee_inc_mood_points1");
    mCoffeeMood2 = Int(root, "coffee_inc_mood_points2");
    mJukeboxMood = Int(root, "jukebox_inc_mood_points");
    mPoweredJukeboxMood = Int(root, "powered_jukebox_inc_mood_points");
    mFastServiceMood = Int(root, "fast_service_inc_mood_points");

    const CV50::str folder = mKind + 1 <= 9 ? CV50::str::getFormatted("customers/0%d/", mKind + 1)
                                            : CV50::str::getFormatted("customers/%d/", mKind + 1);
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        mBody->SetTexture(resources->GetTexture(CV50::str("restaurants/{world}/car"), false));
        mBack->SetTexture(resources->GetTexture(CV50::str("restaurants/{world}/car_back"), false));
        const auto steam = resources->GetAnimTexture(CV50::str("customers/ear_steam"), false);
        mSteamLeft->SetTexture(steam);
        mSteamRight->SetTexture(steam);
        static constexpr const char* kRows[kPictureRows][3] = {
            {"sit_happy", "sit_happy", "sit_happy"},
            {"sit_happy", "sit_angry", "sit_very_angry"},
            {"sit_glad", "sit_glad", "sit_glad"},
            {"sit_glad", "sit_glad", "sit_glad"},
            {"sit_very_angry", "sit_very_angry", "sit_very_angry"}};
        // The plain guest is never tinted: its kind has no masks.
        const bool masks = mKind != kCustomerPlain;
        for (int row = 0; row < kPictureRows; ++row)
            for (int mood = 0; mood < 3; ++mood) {
                mPictures[row][mood] = resources->GetAnimTexture(folder + kRows[row][mood], false);
                if (masks)
                    mMasks[row][mood] = resources->GetAnimTexture(folder + kRows[row][mood] + "_mask", false);
            }
        mHeartsSprite->SetTexture(resources->GetAnimTexture(CV50::str("customers/mood"), false));
    }
    mHeartsSprite->SetCurrentFrame(mHearts);

    PlaceCarSprite(*mBack, mBackOff);
    PlaceCarSprite(*mGuest, mGuestOff);
    PlaceCarSprite(*mHeartsSprite, mMoodOff);
    SetCarSpriteLinear(*mSteamLeft, CV50::TMat3().Rotate(mSteamRotation));
    SetCarSpriteLinear(*mSteamRight, CV50::TMat3().Rotate(-mSteamRotation));
    PlaceCarSprite(*mSteamLeft, CV50::TVec2(-mSteamOff.x, mSteamOff.y));
    PlaceCarSprite(*mSteamRight, mSteamOff);

    mWindowStop = CV50::TVec2(Float(window, "car_pos_x"), Float(window, "car_pos_y"));
    const int layer = TLRCarPlace::WindowLayer(window);
    SetCarSpriteLinear(*mGuest, CV50::TMat3().Scale(Float(window, "customer_scale")));
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        mDrive.reset(resources->GetBezierUnion(Text(window, "curve")));
        mDrive->Start(false);
    }
    SetPosition(CV50::TVec2());
    SetLayer(layer);
}

// ---- placing ----

void TLRCar::SetPosition(const CV50::TVec2& offset)
{
    TLRObject::SetPosition(mWindowStop + offset);
    PlaceCarSprite(*mBody, mPos);
    mCloud->SetPosition(mPos + mCloudOff);
}

void TLRCar::SetLayer(int layer)
{
    mBody->SetLayer(layer);
    mCloud->SetLayer(layer + 5);
    TLRObject::SetLayer(layer);
}

bool TLRCar::HitTest(const CV50::TPoint& point)
{
    if (mLocked || mState != kAtWindow)
        return false;
    return Math::PointInPolygon(CV50::TVec2(float(point.x), float(point.y)) - mPos, mHitBox);
}

void TLRCar::GraphicsSync()
{
    mMask->SetCurrentFrame(mGuest->GetCurrentFrame());
}

bool TLRCar::Appear(float dt)
{
    if (!mDrive)
        return false;
    mDrive->Advance(dt);
    SetPosition(CV50::TVec2(mDrive->getValue(CV50::str("appear_x"), 0.0f), mDrive->getValue(CV50::str("appear_y"), 0.0f)));
    return !mDrive->IsComplete();
}

bool TLRCar::Disappear(float dt)
{
    if (!mDrive)
        return false;
    mDrive->Advance(dt);
    SetPosition(
        CV50::TVec2(mDrive->getValue(CV50::str("disappear_x"), 0.0f), mDrive->getValue(CV50::str("disappear_y"), 0.0f)));
    return !mDrive->IsComplete();
}

// ---- pictures ----

void TLRCar::ChangeTexture()
{
    // Before the car shows (and once it is gone) there is no picture to change.
    if (mState < 0 || mState >= kPictureRows)
        return;
    mGuest->Stop();
    mMask->Stop();
    mGuest->SetTexture(mPictures[mState][mMoodCase]);
    mMask->SetTexture(mMasks[mState][mMoodCase]);
    float rgb[3];
    if (TLRCustomer::ColorTint(mColor, rgb))
        mMask->GetDrawSpec().mColor = CV50::TColor(rgb[0], rgb[1], rgb[2], 1.0f);
    mGuest->Play(CV50::str(mState == kLeaveAngry ? "exit" : "main"));
}

bool TLRCar::GuestPlaying() const
{
    return mGuest->IsPlaying(0);
}

void TLRCar::UpdateStateCase()
{
    const int moodCase = mHearts <= 2 ? 2 : mHearts <= 4 ? 1 : 0;
    if (moodCase == mMoodCase)
        return;
    mMoodCase = moodCase;
    if (mState != kGlad)
        ChangeTexture();
}

void TLRCar::UpdateAnger()
{
    const bool steaming = mSteamLeft->IsPlaying(0);
    mSteamLeft->SetVisible(steaming);
    mSteamRight->SetVisible(steaming);
    if (mMoodCase == 0 || mState != kAtWindow)
        return;
    mSteamFrame = mMoodCase == 2 ? mVeryAngrySteamFrame : mAngrySteamFrame;
    if (mGuest->GetCurrentFrame() == mSteamFrame && !steaming) {
        for (CV50::TAnimatedSprite* steam : {mSteamLeft.get(), mSteamRight.get()}) {
            steam->Play(CV50::str("main"));
            steam->SetVisible(true);
        }
    }
}

void TLRCar::UpdateHearts(float dt)
{
    if (mPendingHearts <= 0)
        return;
    mHeartDelay -= dt;
    if (mHeartDelay > 0.0f)
        return;
    --mPendingHearts;
    mHeartDelay = kHeartPause;
    const int curve = TLRCustomer::RisingHeartCurve(cRandom::RandFloat());
    CV50::TVec2 start = mPos + mGuestOff;
    start.x += 40.0f * cRandom::RandFloat() - 20.0f;
    new TFHFXHippieHeart(start, CV50::str::getFormatted("config/curves/fx_hippie_heart%d.xml", curve));
}

void TLRCar::SetOrderBlink(bool on)
{
    mCloud->SetOrderBlink(on);
}

bool TLRCar::IsOrderBlinking() const
{
    return mCloud->IsOrderBlinking();
}

bool TLRCar::IsGongReady()
{
    const bool ready = mGongPending;
    mGongPending = false;
    return ready;
}

// ---- states ----

void TLRCar::SetState(int state)
{
    if (CarClockPaused() || state == mState)
        return;
    EnterState(state);
    mState = state;
    ChangeTexture();
}

void TLRCar::LeaveRecord()
{
    TStatistics::GetInstance()->CustomerLeft(false, mHearts);
    TMetrics::CustomerExit(1, 1, mHearts, mServiceTime, 0, 0, mWindowTime, 0, 0, mHeartsGained);
}

void TLRCar::EnterState(int state)
{
    TLevelData* record = CarRecord();
    switch (state) {
    case kDriveIn:
        ShowSprites(true);
        if (mDrive)
            mDrive->Start(false);
        break;
    case kAtWindow:
        MakeOrder();
        mCloud->Show();
        mPatience.Reset();
        PlaySound("audio/sfx/game/car_appear.ogg");
        mGongPending = true;
        break;
    case kGlad:
        if (mState != kGlad)
            mPrevState = mState;
        if (mReactionSound)
            PlaySound("audio/sfx/game/person_happy.ogg");
        mReactionSound = true;
        break;
    case kLeaveHappy:
        mCloud->Hide();
        mHeartsSprite->SetVisible(false);
        PlaySound("audio/sfx/game/car_exit_happy.ogg");
        LeaveRecord();
        if (record)
            ++record->mCustomersServed;
        if (mDrive)
            mDrive->Start(false);
        break;
    case kLeaveAngry:
        // Whatever interrupted the wait: orders left with the cooking manager would be cooked
        // for a car that is gone.
        if (mOrdersRegistered) {
            if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
                for (const TLROrder& order : mOrders)
                    cooking->RemoveOrder(order);
            mOrdersRegistered = false;
        }
        mCloud->Hide();
        mHeartsSprite->SetVisible(false);
        if (TLRScoreSys* scores = TLRScoreSys::GetInstance()) {
            if (mColor == kColorGray)
                scores->AddVipPenalty(CV50::TVec2(kPenaltyX, kPenaltyY));
            else
                scores->AddPenalty(CV50::TVec2(kPenaltyX, kPenaltyY));
        }
        if (record)
            ++record->mCustomersLostOnDriveThrough;
        PlaySound("audio/sfx/game/car_exit_angry.ogg");
        mGongPending = true;
        LeaveRecord();
        if (mDrive)
            mDrive->Start(false);
        break;
    case kGone:
        ShowSprites(false);
        mSteamLeft->SetVisible(false);
        mSteamRight->SetVisible(false);
        break;
    default: break;
    }
}

void TLRCar::Update(float dt)
{
    const int s = EffectiveState();
    if (s <= kGlad)
        mServiceTime += dt;
    if (s == kAtWindow)
        mWindowTime += dt;
    if (mHearts < 1) {
        mHearts = 0;
        // A car already leaving (or reacting on its way out) leaves only once.
        if (s != kLeaveHappy && s != kLeaveAngry && s != kGone)
            SetState(kLeaveAngry);
    }
    if (CarClockPaused() || dt == 0.0f || mState == kGone || mState == kCreated)
        return;
    UpdateAnger();
    UpdateHearts(dt);
    GraphicsSync();
    mCloud->Update(dt);
    switch (mState) {
    case kDriveIn:
        if (!Appear(dt))
            SetState(kAtWindow);
        break;
    case kAtWindow:
        if (mAngryFlash && !GuestPlaying()) {
            ChangeTexture();
            mAngryFlash = false;
        }
        if (mDeliverWindow >= 0.0f)
            mDeliverWindow -= dt;
        mPatience.Advance(dt);
        if (mPatience.Elapsed()) {
            DecreaseMood(1);
            mPatience.Reset();
        }
        break;
    case kGlad:
        if (!GuestPlaying()) {
            mState = mPrevState;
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
    if (mState == kAtWindow) {
        mGongInterval.Advance(dt);
        if (mGongInterval.Elapsed()) {
            PlaySound("audio/sfx/game/car_gong.ogg");
            mGongInterval.Reset();
            mGongPending = true;
        }
    }
}

// ---- orders and mood ----

void TLRCar::MakeOrder()
{
    mCloud->SetOrders(mOrders);
    if (mOrdersRegistered)
        return;
    if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
        for (const TLROrder& order : mOrders)
            cooking->AddOrder(order);
    mOrdersRegistered = true;
}

bool TLRCar::PutCustomerOrder(const TLRDish& dish)
{
    const int s = EffectiveState();
    const TLROrder& order = dish.GetOrder();
    if (order.Compare(OnlyProduct(kProductCoffee))) {
        PlaySound("audio/sfx/game/tansy_bring_coffee.ogg");
        const bool sound = mReactionSound;
        mReactionSound = false;
        const TLevelData* record = CarRecord();
        IncreaseMood(record && record->mUpgCoffee > 1 ? mCoffeeMood2 : mCoffeeMood1, false);
        mReactionSound = sound;
        SetState(kGlad);
        return true;
    }
    if (s != kAtWindow)
        return false;
    const auto found =
        std::find_if(mOrders.begin(), mOrders.end(), [&order](const TLROrder& open) { return open.Compare(order); });
    if (found == mOrders.end())
        return false;
    mCloud->SetOrderBlink(false);
    mCloud->EraseOrder(order);
    if (mDeliverWindow > 0.0f)
        IncreaseMood(mFastServiceMood, false);
    const bool cola = order.Compare(OnlyProduct(kProductCola)) ||
                      order.Compare(TLROrder(kProductCola, kProductIce, kProductNone, kProductNone, kProductNone));
    const int price = order.Compare(OnlyProduct(kProductSnack)) ? TLRScoreSys::kDonut
                      : cola                                      ? TLRScoreSys::kCola
                                                                  : TLRScoreSys::kDish;
    const int cost = CarScoreCost(price);
    if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
        cooking->RemoveOrder(*found);
    mOrders.erase(found);
    const int payerMood = mOrders.empty() ? mHearts : 0;
    const int row = std::clamp(mFlyTextRow, 0, 1);
    const CV50::TVec2 p = CV50::TVec2(kFlyTextX, kFlyTextY) + mFlyTextOffsets[row];
    const int quality = dish.mQuality;
    if (TLRScoreSys* scores = TLRScoreSys::GetInstance()) {
        scores->AddMoney(p, cost, payerMood);
        scores->AddDeliver(quality > 0 ? p + CV50::TVec2(60, 0) : p, quality, false);
    }
    if (quality > 0)
        IncreaseMood(1, false);
    PlaySound("audio/sfx/game/tansy_bring.ogg");
    if (mOrders.empty())
        SetState(kLeaveHappy);
    return true;
}

void TLRCar::IncreaseMood(int hearts, bool quiet)
{
    const int s = EffectiveState();
    if (s == kDriveIn || s == kLeaveHappy || s == kLeaveAngry || s == kGone || s == kCreated)
        return;
    mPendingHearts = kRisingHearts;
    mHeartDelay = kHeartPause;
    const int before = mHearts;
    mHearts = std::min(kMaxHearts, mHearts + (hearts == 0 ? mFastServiceMood : hearts));
    mHeartsGained += std::max(0, mHearts - before);
    mHeartsSprite->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (!quiet && mState != kGlad)
        SetState(kGlad);
}

void TLRCar::DecreaseMood(int hearts)
{
    const int s = EffectiveState();
    if (mMoodGuard || s == kDriveIn || s == kLeaveHappy || s == kLeaveAngry || s == kGone || s == kCreated)
        return;
    mHearts -= hearts;
    if (mHearts < 1) {
        mHearts = 0;
        SetState(kLeaveAngry);
    }
    mHeartsSprite->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (mHearts >= 1 && mMoodCase >= 1) {
        // One very angry "exit" animation, then the proper picture again.
        const int state = mState, moodCase = mMoodCase;
        mState = kLeaveAngry;
        mMoodCase = 2;
        ChangeTexture();
        mState = state;
        mMoodCase = moodCase;
        mAngryFlash = true;
    }
}

void TLRCar::JukeBoxIncMood()
{
    mReactionSound = false;
    const TLevelData* record = CarRecord();
    IncreaseMood(record && record->mUpgJukebox == 1 ? mJukeboxMood : mPoweredJukeboxMood, false);
}
