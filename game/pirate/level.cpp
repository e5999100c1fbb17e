// TPSLevel: construction in the restaurant's order, the ship's kitchen and the frame.
#include "pirate/level.h"

#include "framework/audio_manager.h"
#include "framework/level_effects.h"
#include "framework/utils.h"
#include "pirate/apprentice.h"
#include "pirate/car_place.h"
#include "pirate/coffee_st.h"
#include "pirate/cola_st.h"
#include "pirate/customer.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/cook.h"
#include "pirate/dish_day_supply_st.h"
#include "pirate/holder_st.h"
#include "pirate/item_place.h"
#include "pirate/kitchen_processor.h"
#include "pirate/main_st.h"
#include "pirate/place_holder.h"
#include "pirate/room.h"
#include "pirate/supply_st.h"
#include "pirate/tansy.h"
#include "pirate/trash_st.h"
#include "restaurant/level_start.h"
#include "shell/user_data.h"

#include <algorithm>

using CV50::str;

namespace {

using F = TLevelData;
// The ship's own equipment grant beside the kitchens' shared ones (restaurant/level_start.h):
// its meat chopper is granted, never forced on. The third right station and the cola taps'
// level come only from the shop.
constexpr levelStart::TGrant kShipGrants[] = {
    {"is_meat_chopper", &F::mUpgMeatChopper, 2},
};

} // namespace

// Builds the pirate ship's level from the player's record, runs its frames and takes it down. The
// constructor first lets InitLevelData write the equipment grants into the record, then creates
// the objects that the record calls for. Append takes over each object and hands back a plain
// pointer, which the members keep for linking. The apprentice stands outside that list, so Update
// steps him and the destructor frees him separately.
template class TLevelBase<sPSLevelFamily>;

// Moving pictures and quality marks do not hold the end back; flying plates do.
bool sPSLevelFamily::EffectsHoldEnd()
{
    return TEffectRegistries<TFHFlyText, TFHFXHippieHeart, TFHFXNote, TFHFXNoise, TFHFXSnowflake, TFHFXColoredParticle,
                             TFHFXParticle>::AnyAlive();
}

TPSLevel::TPSLevel()
{
    // Without a user nothing is built, yet the destructor still runs later, so it has to cope with
    // a level that is empty.
    TUserData* user = BeginLevel();
    if (!user)
        return;
    TPSKitchenProcessor::Create();
    TLevelData& record = user->mCurrentRecord;
    UpdateCursor();
    // Must run before CreateKitchen: it changes the same record that the reference above names,
    // and equipment granted there would otherwise not be built.
    InitLevelData();

    mRoom = Append(std::make_unique<TPSRoom01>());
    mTansy = Append(TPSTansy::Create());
    mCook = Append(TPSCook::Create());
    mApprentice = TPSTansyApprentice::Create();
    CreateKitchen(record);
    // Created early because the car place needs its pointer, but appended only at the end.
    auto queue = std::make_unique<TPSCustomerQueue>();
    mQueue = queue.get();
    mCarPlace = Append(std::make_unique<TPSCarPlace>(mQueue));
    if (mTansy) {
        mTansy->SetTrashBin(mTrash);
        mTansy->SetCarPlace(mCarPlace);
    }
    // Comes after CreateKitchen because it copies the station pointers as they are at that moment.
    LinkApprentice(record);
    Init();
    if (TUtils* utils = TUtils::GetInstance())
        utils->PrepareGuideContext();
    // Last in the list: the guests arrive after every seat and station has had its frame.
    Append(std::move(queue));
}

// A nonzero field in the record builds its piece of equipment. The order of the calls is also the
// order in the object list. Create may return null, so a pointer is checked before it is used.
void TPSLevel::CreateKitchen(const TLevelData& r)
{
    if (r.mUpgCoffee)
        mCoffee = Append(TPSCoffeeSt::Create());
    if (r.mUpgYoghurt1) {
        // Value 1 builds the pair "level_2_left" and "level_2_right", value 2 the pair of
        // "level_3"; with other values one tap stands alone and is kept as the left one.
        if (r.mUpgCola == 1 || r.mUpgCola == 2) {
            const char* variant = r.mUpgCola == 1 ? "level_2_%s" : "level_3_%s";
            mLeftCola = Append(TPSColaSt::Create(true, str::getFormattedUnsafe(variant, "left")));
            mRightCola = Append(TPSColaSt::Create(false, str::getFormattedUnsafe(variant, "right")));
        } else {
            mLeftCola = Append(TPSColaSt::Create(true, str("level_1")));
        }
    }
    if (r.mUpgYoghurt2)
        mIce = Append(TPSSupplySt::Create(str("cola_ice01")));
    for (bool left : {true, false}) {
        TPSMainSt** stations = left ? mLeftMain : mRightMain;
        int slot = 0;
        // An id of 0 stands for a slot without a station. It still takes up an entry, so a
        // station's index keeps matching its slot. Two entries are stored on the left and three on
        // the right.
        for (int id : TPSMainSt::LayoutIds(r, left)) {
            TPSMainSt* station = id ? Append(TPSMainSt::Create(id, left)) : nullptr;
            if (station && (left ? r.mUpgStoveSafeFlames : r.mUpgMrBakeware) != 0)
                station->UpgradeBakeware();
            if (slot < (left ? 2 : 3))
                stations[slot++] = station;
        }
    }
    const std::vector<int> placeIds = r.mUpgVegetPlace ? std::vector<int>{201, 202} : std::vector<int>{101};
    for (size_t i = 0; i < placeIds.size(); ++i)
        if ((mItemPlace[i] = Append(TPSItemPlace::Create(placeIds[i])))) {
            // A negative level turned into unsigned would become a huge number and count as a box
            // that keeps the heart for good, hence the lower limit of 0.
            mItemPlace[i]->Upgrade(unsigned(std::max(r.mUpgMcFreshBox, 0)));
            if (mCook)
                mCook->mLinkedObjects.push_back(mItemPlace[i]);
        }
    if (r.mDishDay1Type) {
        mDishOfTheDay = Append(TPSDishDaySupplySt::Create(r.mDishDay1Type));
        if (mDishOfTheDay)
            mDishOfTheDay->SetItemQuantity(r.mDishDay1Count);
    }
    if (r.mUpgVegetProd1)
        mRawCentre[0] = Append(TPSSupplySt::Create(str("raw_center_1")));
    if (r.mUpgVegetProd2)
        mRawCentre[1] = Append(TPSSupplySt::Create(str("raw_center_2")));
    // Runs after both boxes are created, and links only when box and cook exist.
    for (TPSSupplySt* box : mRawCentre)
        if (box && mCook)
            box->mLinkedObjects.push_back(mCook);
    if (r.mUpgDonut)
        mSnack = Append(TPSSupplySt::Create(str("snack_bottom")));
    if (r.mUpgDessert)
        mDessert = Append(TPSSupplySt::Create(str("dessert")));
    const int32_t leftProducts[] = {r.mUpgGarnishProd1, r.mUpgGarnishProd2, r.mUpgGarnishProd3};
    // Goes from the third box to the first, so "raw_left_1" stands last of the three in the list;
    // the right boxes below go in rising order.
    for (int i = 2; i >= 0; --i)
        if (leftProducts[i])
            mRawLeft[i] = Append(TPSSupplySt::Create(str::getFormattedUnsafe("raw_left_%d", i + 1)));
    const int32_t rightProducts[] = {r.mUpgMeatProd1, r.mUpgMeatProd2, r.mUpgMeatProd3};
    for (int i = 0; i < 3; ++i)
        if (rightProducts[i])
            mRawRight[i] = Append(TPSSupplySt::Create(str::getFormattedUnsafe("raw_right_%d", i + 1)));
    // The first sauce decides: with both there are two boxes, with the first alone the
    // "souse_1_single" layout, and the second alone builds none.
    if (r.mUpgSouse1 && r.mUpgSouse2) {
        mSauce[0] = Append(TPSSupplySt::Create(str("souse_1")));
        mSauce[1] = Append(TPSSupplySt::Create(str("souse_2")));
    } else if (r.mUpgSouse1) {
        mSauce[0] = Append(TPSSupplySt::Create(str("souse_1_single")));
    }
    mBatter = Append(TPSSupplySt::Create(str("batter_1")));
    // Value 1 gives holder 1 only. From 2 on holder 2 is added as well, ahead of holder 1 in the
    // list.
    if (r.mUpgHeater) {
        if (r.mUpgHeater > 1)
            mHolder[1] = Append(TPSHolderSt::Create(2));
        mHolder[0] = Append(TPSHolderSt::Create(1));
    }
    mTrash = Append(TPSTrashSt::Create());
}

// Gives the apprentice plain pointers to the kitchen. They are copied once, so equipment created
// later would not reach him.
void TPSLevel::LinkApprentice(const TLevelData& r)
{
    if (!mApprentice)
        return;
    TPSTansyApprentice::sKitchen links;
    links.leftCola = mLeftCola;
    links.rightCola = mRightCola;
    std::copy(std::begin(mLeftMain), std::end(mLeftMain), links.left.begin());
    std::copy(std::begin(mRightMain), std::end(mRightMain), links.right.begin());
    links.holders = {mHolder[0], mHolder[1]};
    // Only the first raw product box of each side is handed over.
    links.rawLeft = mRawLeft[0];
    links.rawRight = mRawRight[0];
    links.batter = mBatter;
    links.cook = mCook;
    links.tansy = mTansy;
    mApprentice->SetKitchen(links);
    if (r.mUpgApprentice == 1)
        mApprentice->UseUpgradedDuration();
}

TPSLevel::~TPSLevel()
{
    // From here on GetInstance returns null, so the destructors of the level's objects cannot
    // count on the processor.
    TPSKitchenProcessor::Destroy();
    TPSPlaceHolder::Delete();
    TakeDownObjects();
    // The effects go last, after the item displays, including those of the apprentice, have asked
    // for the removal of their badges.
    mApprentice.reset();
    TLevelEffects::DestroyAll();
}

void TPSLevel::SeatsBuilt()
{
    if (mApprentice) {
        for (TPSCustomerPlace* seat : mSeats)
            mApprentice->AddCustomerPlace(seat);
        // The car place is given to him like a seat, after all the others.
        mApprentice->AddCustomerPlace(mCarPlace);
    }
    const TUserData* user = TUserData::GetInstance();
    // The planks come off only on the opening level itself and only in a game mode above 0.
    if (mCarPlace && user && user->GetCurrLevelNum() == TPSCarPlace::kOpeningLevel && user->GetCurrGameMode() > 0)
        mCarPlace->RemovePlanks();
}

void TPSLevel::InitLevelData()
{
    TUserData* user = TUserData::GetInstance();
    if (!user)
        return;
    InitRecord(user->mCurrentRecord, user->mLevelElement);
}

// Works on the passed record alone. The grants run in a fixed order, each on a record that the
// earlier steps may already have changed.
void TPSLevel::InitRecord(TLevelData& record, const TiXmlElement* level)
{
    levelStart::InitApprentice(record, level);
    levelStart::GrantUpgrades(record, level, levelStart::KitchenGrants());
    levelStart::GrantUpgrades(record, level, kShipGrants);
    levelStart::GrantUpgrades(record, level, levelStart::LateGrants());
}

void TPSLevel::Update(float dt)
{
    // A frame without time is skipped whole, so a pending fast cook request waits for the next
    // one.
    if (dt == 0.0f)
        return;
    // A lesson's frame that stops time holds the day, unless it waits on the day's own work.
    HoldTheDay(mTimeStopped && !mAwaitsTheDay);
    UpdateHighlightDishDay();
    if (mApprentice)
        mApprentice->Update(dt);
    // The hovered object has lost its item, so the highlight it caused is switched off. The old
    // code is needed for that and is cleared afterwards.
    if (mHovered && mHovered->GetItem().code == 0) {
        HighLightOrder(mHighlighted[0], false);
        mHighlighted[0] = 0;
    }
    if (mTansy && mTansy->mFastCookRequest) {
        // Cleared before the stations are served, so that one request cooks once.
        mTansy->mFastCookRequest = false;
        for (TPSMainSt* station : mLeftMain)
            if (station)
                station->ApplyFastCook();
        for (TPSMainSt* station : mRightMain)
            if (station)
                station->ApplyFastCook();
    }
    KeepLineFilled();
    StepObjects(dt);
    EndFrame(dt);
}

std::optional<int> TPSLevel::DishOfTheDayPortions() const
{
    // No value means that the level has no dish of the day, while 0 means that its portions are
    // used up.
    return mDishOfTheDay ? std::optional<int>(mDishOfTheDay->GetItemQuantity()) : std::nullopt;
}
