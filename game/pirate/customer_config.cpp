// TPSCustomer: the kind's configuration and pictures, read once by Init.
#include "pirate/customer.h"

#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "pirate/config.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"

#include <tinyxml.h>

namespace {

constexpr const char* kCustomersFile = "config/{world}/c_customers.xml";
constexpr const char* kBoxesFile = "config/c_customers_boxes.xml";
// The patience intervals are configured whole; a guest loses one heart per eleventh.
constexpr float kPatienceSlices = 11.0f;

// A missing interval element is reported and leaves the interval at 0 s.
void LoadInterval(sTimeInterval& interval, const TiXmlElement* kind, const char* name)
{
    interval = sTimeInterval();
    if (const TiXmlElement* element = PSConfig::Required(kCustomersFile, kind, CV50::str(name)))
        interval.load(element);
}

CV50::TVec2 Offset(const TiXmlElement* element, const char* x, const char* y)
{
    return CV50::TVec2(PSConfig::Float(element, x), PSConfig::Float(element, y));
}

} // namespace

CV50::str TPSCustomer::ElementName(int kind)
{
    return CV50::str::getFormattedUnsafe("customer%02d", kind + 1);
}

CV50::str TPSCustomer::Folder(int kind)
{
    return CV50::str::getFormattedUnsafe(kind > 8 ? "customers/%d/" : "customers/0%d/", kind + 1);
}

void TPSCustomer::SetCustomerType(int kind)
{
    mType = kind;
    mIsHeartGuest = kind == kCelebrityF;
}

void TPSCustomer::Init()
{
    const TiXmlElement* root = PSConfig::Root(kCustomersFile, "customers");
    const CV50::str name = ElementName(mType);
    // A missing kind is reported once; its intervals and values then read as 0.
    const TiXmlElement* kind = PSConfig::Required(kCustomersFile, root, name);

    LoadInterval(mStandWait, kind, "time_stand_wait");
    LoadInterval(mSitWait, kind, "time_sit_wait");
    LoadInterval(mSitRead, kind, "time_sit_read");
    LoadInterval(mDessertWait, kind, "time_sit_wait_dessert");
    LoadInterval(mEatDessertTime, kind, "time_eat_dessert");
    LoadInterval(mEatDishTime, kind, "time_eat_dish");
    LoadInterval(mEatYoghurtTime, kind, "time_eat_yoghurt");
    LoadInterval(mEatDrinkTime, kind, "time_eat_drink");
    LoadInterval(mEatDonutTime, kind, "time_eat_donut");
    LoadInterval(mEatChiliTime, kind, "time_eat_chili");
    LoadInterval(mEatSuperChiliTime, kind, "time_eat_super_chili");
    for (sTimeInterval* patience : {&mStandWait, &mSitWait}) {
        patience->mMin /= kPatienceSlices;
        patience->mMax /= kPatienceSlices;
    }
    // The noise delay and the photo delay share one interval: no kind has both.
    if (mType == kNoisy || mType == kCelebrityF) {
        LoadInterval(mNoiseDelay, kind, "time_noise_delay");
        LoadInterval(mNoiseActive, kind, "time_noise_active");
        mNoiseDelay.Reset();
    } else if (mType == kCelebrity) {
        LoadInterval(mNoiseDelay, kind, "time_photo_delay");
        LoadInterval(mPhotoActive, kind, "time_photo_active");
        mNoiseDelay.Reset();
    }
    if (mType == kBig) {
        // The hearts, a child of the body, keep their size.
        TUtils::SetSpriteScale(mBody.get(), kBigScale);
        TUtils::SetSpriteScale(mLegs.get(), kBigScale);
        TUtils::SetSpriteScale(mMood.get(), 1.0f / kBigScale);
    }

    const TiXmlElement* boxes = PSConfig::Required(kBoxesFile, PSConfig::Root(kBoxesFile, "customers_boxes"), name);
    mBBoxStand = sBounds();
    mBBoxSit = sBounds();
    InitBBox(PSConfig::Required(kBoxesFile, boxes, CV50::str("bbox_stand")), mBBoxStand);
    InitBBox(PSConfig::Required(kBoxesFile, boxes, CV50::str("bbox_sit")), mBBoxSit);

    mApprenticeReadMenu = PSConfig::Float(root, "apprentice_read_menu");
    mApprenticeEat = PSConfig::Float(root, "apprentice_eat");
    mPhotoLeftOff = Offset(root, "photo_left_off_x", "photo_off_y");
    mPhotoRightOff = Offset(root, "photo_right_off_x", "photo_off_y");
    mPhotoLayer = PSConfig::Layer(root, "photo_layer");
    mMoodForBonus = PSConfig::Int(root, "mood_for_bonus");
    mMoodToOrderDessert = PSConfig::Int(root, "mood_to_order_dessert");
    mCoffeePoints1 = PSConfig::Int(root, "coffee_inc_mood_points1");
    mCoffeePoints2 = PSConfig::Int(root, "coffee_inc_mood_points2");
    mHeartPoints = PSConfig::Int(root, "heart_inc_mood_points");
    mFastServicePoints = PSConfig::Int(root, "fast_service_inc_mood_points");
    mSoundAngryDelay = PSConfig::Float(root, "sound_angry_delay");

    mDonutLayerOff = PSConfig::Int(kind, "donut_layer_off");
    mStandHeadOff = Offset(kind, "stand_head_off_x", "stand_head_off_y");
    mSitHeadOff = Offset(kind, "sit_head_off_x", "sit_head_off_y");
    mStandMoodOff = Offset(kind, "stand_mood_off_x", "stand_mood_off_y");
    mSitMoodOff = Offset(kind, "sit_mood_off_x", "sit_mood_off_y");
    mCloudOff = Offset(kind, "cloud_off_x", "cloud_off_y");
    mPlateOff = Offset(kind, "plate_off_x", "plate_off_y");
    mMoneyOff = Offset(kind, "money_off_x", "money_off_y");
    mLegsOff = Offset(kind, "legs_off_x", "legs_off_y");
    mSeatOff = Offset(kind, "off_from_chair_x", "off_from_chair_y");
    mSteamOff = Offset(kind, "steam_off_x", "steam_off_y");
    mSitSteamOff = Offset(kind, "sit_steam_off_x", "sit_steam_off_y");
    mSteamRotation = PSConfig::Float(kind, "steam_rotation");
    mNoiseReaction = PSConfig::Int(kind, "noise_reaction");
    mHappyNoiseReaction = PSConfig::Int(kind, "happy_noise_reaction");
    mSitAngrySteamFrame = PSConfig::Int(kind, "sit_angry_steam_frame");
    mSitVeryAngrySteamFrame = PSConfig::Int(kind, "sit_very_angry_steam_frame");
    mStandAngrySteamFrame = PSConfig::Int(kind, "stand_angry_steam_frame");
    mStandVeryAngrySteamFrame = PSConfig::Int(kind, "stand_very_angry_steam_frame");
    mDeliverIncMoodTime = PSConfig::Float(kind, "deliver_inc_mood_time");
    mPayIncMoodTime = PSConfig::Float(kind, "pay_inc_mood_time");
    mDirectorNoiseReaction = PSConfig::Int(kind, "director_noise_reaction");
    mDoubleOrder = PSConfig::Int(kind, "double_order");

    const CV50::str folder = Folder(mType);
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        const auto steam = resources->GetAnimTexture(CV50::str("customers/ear_steam"), false);
        mSteamLeft->SetTexture(steam);
        mSteamRight->SetTexture(steam);
        LoadPictures(folder);
        mLegs->SetTexture(resources->GetAnimTexture(folder + "legs", false));
        mLegsMask->SetTexture(resources->GetAnimTexture(folder + "legs_mask", false));
        mMood->SetTexture(resources->GetAnimTexture(CV50::str("customers/mood"), false));
    }
    mSteamLeft->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    mMood->SetCurrentFrame(mHearts);
    PSSprites::Place(*mMood, mStandMoodOff);
    PSSprites::Place(*mSteamLeft, CV50::TVec2(-mSteamOff.x, mSteamOff.y));
    PSSprites::Place(*mSteamRight, mSteamOff);
}

void TPSCustomer::SetPictureRow(int state, const CV50::str& folder, const char* content, const char* angry,
                                const char* veryAngry)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    const char* names[3] = {content, angry ? angry : content, veryAngry ? veryAngry : content};
    for (int mood = 0; mood < 3; ++mood) {
        mBodyAnims[state][mood] = resources->GetAnimTexture(folder + names[mood], false);
        mMaskAnims[state][mood] = resources->GetAnimTexture(folder + names[mood] + "_mask", false);
    }
}

void TPSCustomer::LoadPictures(const CV50::str& folder)
{
    static constexpr struct {
        int state;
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
        {kEatSnack, {"sit_eat_donut"}},
        {kEatYoghurt, {"sit_eat_donut"}},
        {kEatDish, {"sit_eat_from_plate"}},
        {kEatChili, {"sit_eat_from_plate"}},
        {kEatSuperChili, {"sit_eat_from_plate"}},
        {kDrink, {"sit_drink"}},
        {kHearHappyNoise, {"sit_glad"}},
        {kPhoto, {"stand_happy"}},
        {kWaitPay, {"sit_ready_to_pay"}},
        {kLeaveHappy, {"sit_glad"}},
        {kLeaveAngry, {"sit_very_angry"}},
    };
    for (const auto& row : kRows)
        SetPictureRow(row.state, folder, row.names[0], row.names[1], row.names[2]);
    if (mType != kCelebrity)
        SetPictureRow(kHearNoise, folder, "sit_very_angry", nullptr, nullptr);
    if (mType == kNoisy)
        SetPictureRow(kNoise, folder, "noise", nullptr, nullptr);
    else if (mType == kCelebrityF)
        SetPictureRow(kNoise, folder, "sit_glad", nullptr, nullptr);
}
