// TLRCustomer: the kind's configuration, read once per guest, and the colours.
#include "restaurant/customer.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/resource_manager.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/customer_file.h"
#include "restaurant/customer_item.h"

#include <cstdlib>

namespace {

constexpr const char* kCustomersFile = "config/{world}/c_customers.xml";
constexpr const char* kBoxesFile = "config/c_customers_boxes.xml";
// The patience intervals are configured whole; a guest loses one heart per eleventh.
constexpr float kPatienceSlices = 11.0f;

// As C's atoi and atof: a missing attribute or text without a leading number reads as 0.
int IntAttribute(const TiXmlElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? std::atoi(text) : 0;
}

float FloatAttribute(const TiXmlElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? float(std::atof(text)) : 0.0f;
}

} // namespace

void TLRCustomer::SetCustomerType(int kind)
{
    mType = kind;
    mFemaleCelebrity = kind == kCustomerCelebrityF;
}

void TLRCustomer::SetColor(eCustomerColor colour)
{
    mColor = colour;
    ChangeTexture();
}

bool TLRCustomer::ColorTint(int colour, float rgb[3])
{
    static constexpr float kTints[][3] = {{0.5f, 0.5f, 0.5f}, {1, 0, 0},       {0, 0.8f, 0},
                                          {0, 0, 1},          {1, 1, 0},       {0.8f, 0.04f, 0.9f},
                                          {0, 1, 0.8f}};
    if (colour < 0 || colour > kColorTurquoise)
        return false;
    for (int i = 0; i < 3; ++i)
        rgb[i] = kTints[colour][i];
    return true;
}

void TLRCustomer::Init()
{
    CV50::str file;
    const TiXmlElement* root = customerFile::Root(kCustomersFile, file);
    const CV50::str element = customerFile::KindElement(mType);
    // A missing kind is reported once; its intervals and values then read as 0.
    const TiXmlElement* kind = customerFile::Child(root, element, file);

    customerFile::LoadInterval(mStandWait, kind, "time_stand_wait", file);
    customerFile::LoadInterval(mSitWait, kind, "time_sit_wait", file);
    customerFile::LoadInterval(mSitRead, kind, "time_sit_read", file);
    customerFile::LoadInterval(mDessertWait, kind, "time_sit_wait_dessert", file);
    customerFile::LoadInterval(mEatDessert, kind, "time_eat_dessert", file);
    customerFile::LoadInterval(mEatDish, kind, "time_eat_dish", file);
    customerFile::LoadInterval(mEatYoghurt, kind, "time_eat_yoghurt", file);
    customerFile::LoadInterval(mEatDrink, kind, "time_eat_drink", file);
    customerFile::LoadInterval(mEatDonut, kind, "time_eat_donut", file);
    customerFile::LoadInterval(mEatChili, kind, "time_eat_chili", file);
    customerFile::LoadInterval(mEatSuperChili, kind, "time_eat_super_chili", file);
    for (sTimeInterval* patience : {&mStandWait, &mSitWait}) {
        patience->mMin /= kPatienceSlices;
        patience->mMax /= kPatienceSlices;
    }
    if (mType == kCustomerPhone || mType == kCustomerCelebrityF) {
        customerFile::LoadInterval(mNoiseDelay, kind, "time_noise_delay", file);
        customerFile::LoadInterval(mNoiseActive, kind, "time_noise_active", file);
        mNoiseDelay.Reset();
    } else if (mType == kCustomerCelebrity) {
        customerFile::LoadInterval(mNoiseDelay, kind, "time_photo_delay", file);
        customerFile::LoadInterval(mPhotoActive, kind, "time_photo_active", file);
        mNoiseDelay.Reset();
    }

    CV50::str boxesFile;
    const TiXmlElement* boxes = customerFile::Child(customerFile::Root(kBoxesFile, boxesFile), element, boxesFile);
    mBoxStand.Clear();
    mBoxSit.Clear();
    if (const TiXmlElement* stand = customerFile::Child(boxes, CV50::str("bbox_stand"), boxesFile))
        mBoxStand.Load(stand);
    if (const TiXmlElement* sit = customerFile::Child(boxes, CV50::str("bbox_sit"), boxesFile))
        mBoxSit.Load(sit);

    mApprenticeReadMenu = FloatAttribute(root, "apprentice_read_menu");
    mApprenticeEat = FloatAttribute(root, "apprentice_eat");
    mItemLayerOff = IntAttribute(kind, "donut_layer_off");
    mStandHeadOff = {FloatAttribute(kind, "stand_head_off_x"), FloatAttribute(kind, "stand_head_off_y")};
    mSitHeadOff = {FloatAttribute(kind, "sit_head_off_x"), FloatAttribute(kind, "sit_head_off_y")};
    mStandMoodOff = {FloatAttribute(kind, "stand_mood_off_x"), FloatAttribute(kind, "stand_mood_off_y")};
    mSitMoodOff = {FloatAttribute(kind, "sit_mood_off_x"), FloatAttribute(kind, "sit_mood_off_y")};
    mCloudOff = CV50::TVec2(FloatAttribute(kind, "cloud_off_x"), FloatAttribute(kind, "cloud_off_y"));
    mPlateOff = CV50::TVec2(FloatAttribute(kind, "plate_off_x"), FloatAttribute(kind, "plate_off_y"));
    mMoneyOff = {FloatAttribute(kind, "money_off_x"), FloatAttribute(kind, "money_off_y")};
    mLegsOff = {FloatAttribute(kind, "legs_off_x"), FloatAttribute(kind, "legs_off_y")};
    mChairOff = {FloatAttribute(kind, "off_from_chair_x"), FloatAttribute(kind, "off_from_chair_y")};
    mSteamOff = {FloatAttribute(kind, "steam_off_x"), FloatAttribute(kind, "steam_off_y")};
    mSitSteamOff = {FloatAttribute(kind, "sit_steam_off_x"), FloatAttribute(kind, "sit_steam_off_y")};
    mSteamRotation = FloatAttribute(kind, "steam_rotation");
    mNoiseReaction = IntAttribute(kind, "noise_reaction");
    mHappyNoiseReaction = IntAttribute(kind, "happy_noise_reaction");
    mSitAngrySteamFrame = IntAttribute(kind, "sit_angry_steam_frame");
    mSitVeryAngrySteamFrame = IntAttribute(kind, "sit_very_angry_steam_frame");
    mStandAngrySteamFrame = IntAttribute(kind, "stand_angry_steam_frame");
    mStandVeryAngrySteamFrame = IntAttribute(kind, "stand_very_angry_steam_frame");
    mDeliverIncMoodTime = FloatAttribute(kind, "deliver_inc_mood_time");
    mPayIncMoodTime = FloatAttribute(kind, "pay_inc_mood_time");
    mPhotoStepRight = {FloatAttribute(root, "photo_left_off_x"), FloatAttribute(root, "photo_off_y")};
    mPhotoStepLeft = {FloatAttribute(root, "photo_right_off_x"), FloatAttribute(root, "photo_off_y")};
    mPhotoLayer = IntAttribute(root, "photo_layer");
    mMoodForBonus = IntAttribute(root, "mood_for_bonus");
    mMoodToOrderDessert = IntAttribute(root, "mood_to_order_dessert");
    mCoffeePoints1 = IntAttribute(root, "coffee_inc_mood_points1");
    mCoffeePoints2 = IntAttribute(root, "coffee_inc_mood_points2");
    mJukeboxMood = IntAttribute(root, "jukebox_inc_mood_points");
    mHeartPoints = IntAttribute(root, "heart_inc_mood_points");
    mPoweredJukeboxMood = IntAttribute(root, "powered_jukebox_inc_mood_points");
    mFastServicePoints = IntAttribute(root, "fast_service_inc_mood_points");
    mSoundAngryDelay = FloatAttribute(root, "sound_angry_delay");
    mDirectorNoiseReaction = IntAttribute(kind, "director_noise_reaction");
    mDoubleOrder = IntAttribute(kind, "double_order");

    const CV50::str folder = mType + 1 <= 9 ? CV50::str::getFormatted("customers/0%d/", mType + 1)
                                            : CV50::str::getFormatted("customers/%d/", mType + 1);
    TResourceManager* resources = TResourceManager::GetInstance();
    if (resources) {
        const auto steam = resources->GetAnimTexture(CV50::str("customers/ear_steam"), false);
        mSteamLeft->SetTexture(steam);
        mSteamRight->SetTexture(steam);
    }
    LoadPictures(folder);
    if (resources) {
        mLegs->SetTexture(resources->GetAnimTexture(folder + "legs", false));
        if (mType != kCustomerPlain)
            mLegsMask->SetTexture(resources->GetAnimTexture(folder + "legs_mask", false));
        mMood->SetTexture(resources->GetAnimTexture(CV50::str("customers/mood"), false));
    }
    mMood->SetCurrentFrame(mHearts);
    auto& spec = mMood->GetDrawSpec().mMatrix;
    spec.m[2][0] = mStandMoodOff.x;
    spec.m[2][1] = mStandMoodOff.y;
}

void TLRCustomer::SetPictureRow(int state, const CV50::str& folder, const char* content, const char* angry,
                                const char* veryAngry, bool masks)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!resources)
        return;
    const char* names[3] = {content, angry ? angry : content, veryAngry ? veryAngry : content};
    for (int mood = 0; mood < 3; ++mood) {
        mPictures[state][mood] = resources->GetAnimTexture(folder + names[mood], false);
        if (masks)
            mMasks[state][mood] = resources->GetAnimTexture(folder + names[mood] + "_mask", false);
    }
}

void TLRCustomer::LoadPictures(const CV50::str& folder)
{
    struct sRow {
        int state;
        const char* names[3];
    };
    static constexpr sRow kRows[] = {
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
        {kEatDonut, {"sit_eat_donut"}},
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
    const bool masks = mType != kCustomerPlain;
    for (const sRow& row : kRows)
        SetPictureRow(row.state, folder, row.names[0], row.names[1], row.names[2], masks);
    if (mType != kCustomerCelebrity)
        SetPictureRow(kHearNoise, folder, "sit_very_angry", nullptr, nullptr, masks);
    if (mType == kCustomerPhone)
        SetPictureRow(kNoise, folder, "noise", nullptr, nullptr, masks);
    else if (mType == kCustomerCelebrityF)
        SetPictureRow(kNoise, folder, "sit_glad", nullptr, nullptr, masks);
}
