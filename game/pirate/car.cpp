// TPSCar: configuration, pictures, driving, mood and the items handed over at the window.
#include "pirate/car.h"

#include "core/mat.h"
#include "framework/bezier_function_union.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "pirate/cloud.h"
#include "pirate/config.h"
#include "pirate/customer.h"
#include "pirate/kitchen_processor.h"
#include "pirate/score_sys.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "shell/metrics.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <algorithm>
#include <climits>
#include <tinyxml.h>

namespace {

constexpr const char* kCarCustomersFile = "config/{world}/c_customers.xml";
constexpr const char* kCarWindowFile = "config/{world}/c_car_window.xml";
// Scores of the car show beside the window.
const CV50::TVec2 kCarScorePlace(630, 140);
const CV50::TVec2 kCarPenaltyPlace(660, 140);

bool CarGamePaused()
{
    TUtils* utils = TUtils::GetInstance();
    return utils && utils->GetTimer(TUtils::kGameTimer).IsPaused();
}

std::shared_ptr<CV50::TAnimatedSprite> CarSprite(const std::shared_ptr<CV50::TAnimatedSprite>& sprite, int blend)
{
    if (TUtils* utils = TUtils::GetInstance())
        sprite->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    sprite->GetDrawSpec().mBlendMode = blend;
    sprite->SetVisible(false);
    return sprite;
}

float CarDraw(CV50::TRandom& random)
{
    return float(double(random.Rand32()) / 4294967296.0);
}

} // namespace

TPSCar::TPSCar()
{
    mRandom.Seed(uint32_t(cRandom::RandRange(0, INT_MAX)));
    mCloud = std::make_unique<TPSCarCloud>(false);
    mCar = CV50::TSprite::Create(0, nullptr);
    mCar->SetVisible(false);
    mBody = CarSprite(CV50::TAnimatedSprite::Create(-2), CV50::kBlendNormal);
    mMask = std::make_shared<TSynchroAnimatedSprite>(1);
    CarSprite(mMask, CV50::kBlendAdditiveAlpha);
    mMask->mMaster = mBody;
    mMood = CarSprite(CV50::TAnimatedSprite::Create(2), CV50::kBlendNormal);
    mSteamLeft = CarSprite(CV50::TAnimatedSprite::Create(4), CV50::kBlendNormal);
    mSteamRight = CarSprite(CV50::TAnimatedSprite::Create(4), CV50::kBlendNormal);
    mBody->AddChild(mMask);
    mBody->AddChild(mSteamLeft);
    mBody->AddChild(mSteamRight);
    mCar->AddChild(mMood);
    mCar->AddChild(mBody);
    fx::AddSprite(mCar);
    mBody->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    mSteamRight->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    if (TUserData* user = TUserData::GetInstance())
        ++user->mCurrentRecord.mCustomersTotal;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddSyncObject(this);
    mCurve = fx::StartCurves(CV50::str("config/curves/fx_car.xml"));
}

TPSCar::~TPSCar()
{
    mCloud.reset();
    fx::RemoveSprite(mCar);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveSyncObject(this);
    mMask->mMaster.reset();
}

void TPSCar::Init()
{
    const TiXmlElement* customers = PSConfig::Root(kCarCustomersFile, "customers");
    const TiXmlElement* kind = PSConfig::Required(kCarCustomersFile, customers, TPSCustomer::ElementName(mType));
    mSitWait = sTimeInterval();
    if (const TiXmlElement* wait = PSConfig::Required(kCarCustomersFile, kind, CV50::str("time_sit_wait")))
        mSitWait.load(wait);
    mSitWait.mMin /= 11.0f;
    mSitWait.mMax /= 11.0f;
    mGong = sTimeInterval();
    if (const TiXmlElement* gong = PSConfig::Required(kCarCustomersFile, kind, CV50::str("time_gong")))
        mGong.load(gong);
    // The first gong comes after a fifth of a period.
    mGong.Reset();
    mGong.Advance(0.8f * mGong.mDuration);

    const TiXmlElement* window = PSConfig::Root(kCarWindowFile, "c_car_window");
    if (mType >= 0 && mType <= 8)
        mCustomerOffset =
            CV50::TVec2(PSConfig::Float(window, CV50::str::getFormattedUnsafe("customer%d_off_x", mType + 1).get_utf8()),
                        PSConfig::Float(window, CV50::str::getFormattedUnsafe("customer%d_off_y", mType + 1).get_utf8()));
    mMoodOffset = CV50::TVec2(PSConfig::Float(window, "mood_off_x"), PSConfig::Float(window, "mood_off_y"));
    mCloudOffset = CV50::TVec2(PSConfig::Float(window, "cloud_off_x"), PSConfig::Float(window, "cloud_off_y"));
    mSteamOffset = CV50::TVec2(PSConfig::Float(window, "steam_off_x"), PSConfig::Float(window, "steam_off_y"));
    mSteamRotation = PSConfig::Float(window, "steam_rotation");
    mSitAngrySteamFrame = PSConfig::Int(kind, "sit_angry_steam_frame");
    mSitVeryAngrySteamFrame = PSConfig::Int(kind, "sit_very_angry_steam_frame");
    mDeliverIncTime = PSConfig::Float(kind, "deliver_inc_mood_time");
    mCoffeePoints1 = PSConfig::Int(customers, "coffee_inc_mood_points1");
    mCoffeePoints2 = PSConfig::Int(customers, "coffee_inc_mood_points2");
    mFastServicePoints = PSConfig::Int(customers, "fast_service_inc_mood_points");

    mCar->SetTexture(fx::Texture(CV50::str("restaurants/pirate_ship/car"), false));
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        const auto steam = resources->GetAnimTexture(CV50::str("customers/ear_steam"), false);
        mSteamLeft->SetTexture(steam);
        mSteamRight->SetTexture(steam);
        static constexpr const char* kRows[kPictureRows][3] = {
            {"sit_happy", "sit_happy", "sit_happy"},
            {"sit_happy", "sit_angry", "sit_very_angry"},
            {"sit_glad", "sit_glad", "sit_glad"},
            {"sit_glad", "sit_glad", "sit_glad"},
            {"sit_very_angry", "sit_very_angry", "sit_very_angry"},
            {nullptr, nullptr, nullptr}};
        const CV50::str folder = TPSCustomer::Folder(mType);
        for (int row = 0; row < kPictureRows; ++row)
            for (int mood = 0; mood < 3; ++mood)
                if (kRows[row][mood]) {
                    mBodyTextures[size_t(row * 3 + mood)] = resources->GetAnimTexture(folder + kRows[row][mood], false);
                    mMaskTextures[size_t(row * 3 + mood)] =
                        resources->GetAnimTexture(folder + kRows[row][mood] + "_mask", false);
                }
        mMood->SetTexture(resources->GetAnimTexture(CV50::str("customers/mood"), false));
    }
    mMood->SetCurrentFrame(mHearts);
    PSSprites::Place(*mBody, mCustomerOffset);
    PSSprites::Place(*mMood, mMoodOffset);
    const float turn = mSteamRotation;
    mSteamLeft->GetDrawSpec().mMatrix = CV50::TMat3().Rotate(turn);
    PSSprites::Place(*mSteamLeft, CV50::TVec2(-mSteamOffset.x, mSteamOffset.y));
    mSteamRight->GetDrawSpec().mMatrix = CV50::TMat3().Rotate(-turn);
    PSSprites::Place(*mSteamRight, mSteamOffset);
    mSteamRight->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;

    mCarPos = CV50::TVec2(PSConfig::Float(window, "car_pos_x"), PSConfig::Float(window, "car_pos_y"));
    TUtils::SetSpriteScale(mBody.get(), PSConfig::Float(window, "customer_scale"));
    PSSprites::Place(*mBody, mCustomerOffset);
    SetPosition(CV50::TVec2());
    SetLayer(PSConfig::Layer(window, "layer"));
}

void TPSCar::SetPosition(const CV50::TVec2& offset)
{
    TPSGameObject::SetPosition(mCarPos + offset);
    PSSprites::Place(*mCar, GetPosition());
    mCloud->SetPosition(GetPosition() + mCloudOffset);
}

void TPSCar::SetLayer(int layer)
{
    mCar->SetLayer(layer, false);
    mCloud->SetLayer(layer + 5);
    TPSGameObject::SetLayer(layer);
}

void TPSCar::SetColor(int colour)
{
    TPSGameObject::SetColor(colour);
    ChangeTexture();
}

void TPSCar::GraphicsSync()
{
    mMask->SetCurrentFrame(mBody->GetCurrentFrame());
}

void TPSCar::ChangeTexture()
{
    mBody->Stop();
    mMask->Stop();
    // A car not yet arrived (state 6) has no pictures.
    if (mState >= 0 && mState < kPictureRows) {
        mBody->SetTexture(mBodyTextures[size_t(mState * 3 + mMoodCase)]);
        mMask->SetTexture(mMaskTextures[size_t(mState * 3 + mMoodCase)]);
    }
    CV50::TColor tint;
    if (TPSCustomer::ColorTint(GetColor(), tint))
        mMask->GetDrawSpec().mColor = tint;
    mBody->Play(CV50::str(mState == kLeaveAngry ? "exit" : "main"));
}

sPSItemInfo TPSCar::GetItem()
{
    return sPSItemInfo(mState == kWait && !mOrders.empty() ? mOrders.front() : 0);
}

sPSItemInfo TPSCar::GetItem2()
{
    return sPSItemInfo(mState == kWait && mOrders.size() >= 2 ? *std::next(mOrders.begin()) : 0);
}

sPSItemInfo TPSCar::GetItem3()
{
    return sPSItemInfo(mState == kWait && mOrders.size() >= 3 ? *std::next(mOrders.begin(), 2) : 0);
}

bool TPSCar::FindItem(int code) const
{
    return std::find(mOrders.begin(), mOrders.end(), code) != mOrders.end();
}

void TPSCar::MakeOrder()
{
    mCloud->SetOrders(mOrders);
    if (mOrderRegistered)
        return;
    if (TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance())
        for (int code : mOrders)
            kitchen->AddOrder(code);
    mOrderRegistered = true;
}

void TPSCar::SetOrderBlink(bool on)
{
    if (mState != kArrive && mState != kGone)
        mCloud->SetOrderBlink(on);
}

bool TPSCar::IsOrderBlinking() const
{
    return mCloud->IsOrderBlinking();
}

bool TPSCar::IsGongReady()
{
    const bool ready = mGongReady;
    mGongReady = false;
    return ready;
}

void TPSCar::ExitRecord()
{
    if (TStatistics* statistics = TStatistics::GetInstance())
        statistics->CustomerLeft(false, mHearts);
    TMetrics::CustomerExit(1, 1, mHearts, mTimeTotal, mTimeQueue, mTimeMenu, mTimeDish, mTimeDessert, mTimePay,
                           mHeartsGained);
}

void TPSCar::SetState(int state)
{
    if (CarGamePaused() || state == mState)
        return;
    TLevelData* record = TUserData::GetInstance() ? &TUserData::GetInstance()->mCurrentRecord : nullptr;
    switch (state) {
    case kArrive:
        mCar->SetVisible(true);
        mBody->SetVisible(true);
        mMask->SetVisible(true);
        mMood->SetVisible(true);
        if (mCurve)
            mCurve->Start(false);
        break;
    case kWait:
        MakeOrder();
        mCloud->Show();
        mSitWait.Reset();
        fx::PlaySound(CV50::str("audio/sfx/game/car_appear.ogg"));
        mGongReady = true;
        break;
    case kGlad:
        if (mState != kGlad)
            mOldState = mState;
        if (mHappySound)
            fx::PlaySound(CV50::str("audio/sfx/game/person_happy.ogg"));
        mHappySound = true;
        break;
    case kLeaveHappy:
        mCloud->Hide();
        mMood->SetVisible(false);
        fx::PlaySound(CV50::str("audio/sfx/game/car_exit_happy.ogg"));
        ExitRecord();
        if (record)
            ++record->mCustomersServed;
        if (mCurve)
            mCurve->Start(false);
        break;
    case kLeaveAngry:
        if (mState == kWait)
            if (TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance())
                for (int code : mOrders)
                    kitchen->RemoveOrder(code);
        mCloud->Hide();
        mMood->SetVisible(false);
        if (TPSScoreSys* scores = TPSScoreSys::GetInstance()) {
            if (GetColor() == 0)
                scores->AddVipPenalty(kCarPenaltyPlace);
            else
                scores->AddPenalty(kCarPenaltyPlace);
        }
        if (record)
            ++record->mCustomersLostOnDriveThrough;
        fx::PlaySound(CV50::str("audio/sfx/game/car_exit_angry.ogg"));
        mGongReady = true;
        ExitRecord();
        if (mCurve)
            mCurve->Start(false);
        break;
    case kGone:
        mCar->SetVisible(false);
        mBody->SetVisible(false);
        mMask->SetVisible(false);
        mMood->SetVisible(false);
        break;
    default: break;
    }
    mState = state;
    ChangeTexture();
}

void TPSCar::UpdateStateCase()
{
    const int moodCase = mHearts <= 2 ? 2 : mHearts <= 4 ? 1 : 0;
    if (moodCase == mMoodCase)
        return;
    mMoodCase = moodCase;
    if (mState != kGlad)
        ChangeTexture();
}

void TPSCar::IncreaseMood(int points, bool quiet)
{
    if (mState == kArrive || mState == kLeaveHappy || mState == kLeaveAngry || mState == kGone)
        return;
    mHeartEffects = 3;
    mEffectTimer = 0.2f;
    const int before = mHearts;
    mHearts = std::min(kMaxHearts, mHearts + (points == 0 ? mFastServicePoints : points));
    mHeartsGained += std::max(0, mHearts - before);
    mMood->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (!quiet && mState != kGlad)
        SetState(kGlad);
}

void TPSCar::DecreaseMood(int points)
{
    if (mDenyDecreaseMood || mState == kArrive || mState == kLeaveHappy || mState == kLeaveAngry)
        return;
    mHearts -= points;
    if (mHearts <= 0) {
        mHearts = 0;
        SetState(kLeaveAngry);
    }
    mMood->SetCurrentFrame(mHearts);
    UpdateStateCase();
    if (mHearts > 0 && mMoodCase >= 1) {
        // One angry clip, then the pictures of the state again.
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

void TPSCar::UpdateHearts(float dt)
{
    if (mHeartEffects <= 0)
        return;
    mEffectTimer -= dt;
    if (mEffectTimer > 0.0f)
        return;
    --mHeartEffects;
    mEffectTimer = 0.2f;
    const float v = CarDraw(mRandom);
    const float u = CarDraw(mRandom);
    const int curve = v < 0.3f ? 2 : v < 0.6f ? 1 : 3;
    CV50::TVec2 start = GetPosition() + mCustomerOffset;
    start.x += 40.0f * u - 20.0f;
    new TFHFXHippieHeart(start, CV50::str::getFormattedUnsafe("config/curves/fx_hippie_heart%d.xml", curve));
}

void TPSCar::UpdateAnger()
{
    const bool steaming = mSteamLeft->IsPlaying(0);
    mSteamLeft->SetVisible(steaming);
    mSteamRight->SetVisible(steaming);
    if (mState != kWait || mMoodCase == 0)
        return;
    const int frame = mMoodCase == 1 ? mSitAngrySteamFrame : mSitVeryAngrySteamFrame;
    if (mBody->GetCurrentFrame() == frame && !steaming) {
        mSteamLeft->Play(CV50::str("main"));
        mSteamRight->Play(CV50::str("main"));
        mSteamLeft->SetVisible(true);
        mSteamRight->SetVisible(true);
    }
}

bool TPSCar::Drive(const char* xCurve, const char* yCurve, float dt)
{
    if (!mCurve)
        return false;
    mCurve->Advance(dt);
    SetPosition(CV50::TVec2(mCurve->getValue(CV50::str(xCurve), 0.0f), mCurve->getValue(CV50::str(yCurve), 0.0f)));
    return !mCurve->IsComplete();
}

void TPSCar::Update(float dt)
{
    const int s = mState == kGlad ? mOldState : mState;
    if (s <= kGlad)
        mTimeTotal += dt;
    if (s == kWait)
        mTimeDish += dt;
    if (mHearts <= 0) {
        mHearts = 0;
        if (mState != kLeaveHappy)
            SetState(kLeaveAngry);
    }
    if (CarGamePaused() || dt == 0.0f || mState == kGone || mState == kCreated)
        return;
    UpdateAnger();
    UpdateHearts(dt);
    mMask->SetCurrentFrame(mBody->GetCurrentFrame());
    mCloud->Update(dt);
    switch (mState) {
    case kArrive:
        if (!Drive("appear_x", "appear_y", dt))
            SetState(kWait);
        break;
    case kWait:
        if (mRestoreAfterAnger && !mBody->IsPlaying(0)) {
            ChangeTexture();
            mRestoreAfterAnger = false;
        }
        if (mDeliverIncTime >= 0.0f)
            mDeliverIncTime -= dt;
        mSitWait.Advance(dt);
        if (mSitWait.Elapsed()) {
            DecreaseMood(1);
            mSitWait.Reset();
        }
        break;
    case kGlad:
        if (!mBody->IsPlaying(0)) {
            mState = mOldState;
            ChangeTexture();
        }
        break;
    case kLeaveHappy:
        if (!Drive("disappear_x", "disappear_y", dt))
            SetState(kGone);
        break;
    case kLeaveAngry:
        if (!Drive("disappear_x", "disappear_y", dt))
            SetState(kGone);
        break;
    default: break;
    }
    if (mState == kWait) {
        mGong.Advance(dt);
        if (mGong.Elapsed()) {
            fx::PlaySound(CV50::str("audio/sfx/game/car_gong.ogg"));
            mGong.Reset();
            mGongReady = true;
        }
    }
}

bool TPSCar::SetItem(sPSItemInfo item)
{
    if (mState == kGlad && item.code == 0) {
        mState = mOldState;
        ChangeTexture();
    }
    const int s = mState == kGlad ? mOldState : mState;
    if (item.code == PSCode::kCoffee) {
        fx::PlaySound(CV50::str("audio/sfx/game/tansy_bring_coffee.ogg"));
        const TUserData* user = TUserData::GetInstance();
        const bool sound = mHappySound;
        mHappySound = false;
        IncreaseMood(user && user->mCurrentRecord.mUpgCoffee > 1 ? mCoffeePoints2 : mCoffeePoints1, false);
        mHappySound = sound;
        SetState(kGlad);
        return true;
    }
    if (s != kWait || !FindItem(item.code))
        return false;
    mCloud->SetOrderBlink(false);
    mCloud->EraseOrder(item.code);
    if (mDeliverIncTime > 0.0f)
        IncreaseMood(mFastServicePoints, false);
    TPSScoreSys* scores = TPSScoreSys::GetInstance();
    int price = 0;
    if (scores)
        price = scores->GetCost(item.code == PSCode::kSnack ? TLRScoreSys::kDonut
                                : item.code == PSCode::kCola || item.code == PSCode::kColaIce ? TLRScoreSys::kCola
                                                                                               : TLRScoreSys::kDish);
    if (TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance())
        kitchen->RemoveOrder(item.code);
    mOrders.erase(std::find(mOrders.begin(), mOrders.end(), item.code));
    const CV50::TVec2 place = kCarScorePlace + mScoreOffsets[mBothHands == 1 ? 1 : 0];
    if (scores) {
        // Only the last item pays a tip.
        scores->AddMoney(place, price, mOrders.empty() ? mHearts : 0);
        if (item.quality != 0)
            scores->AddDeliver(place + CV50::TVec2(60, 0), item.quality, false);
        else
            scores->AddDeliver(place, 0, false);
    }
    if (item.quality != 0)
        IncreaseMood(item.quality, false);
    fx::PlaySound(CV50::str("audio/sfx/game/tansy_bring.ogg"));
    if (mOrders.empty())
        SetState(kLeaveHappy);
    return true;
}
