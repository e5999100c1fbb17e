// TPSLevel: construction in the restaurant's order, the frame, the end test, the guests' mood
// and the dish-of-the-day reservations.
#include "pirate/level.h"

#include "core/debug.h"
#include "framework/audio_manager.h"
#include "framework/level_effects.h"
#include "framework/script_state.h"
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
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

using CV50::str;

namespace {

constexpr const char* kDirectorGlobal = "DirectorDecreaseMood";
// The dirty dishes the heroine may still carry when the guests have gone.
constexpr int kDirtyGlass = 2;
constexpr int kDirtyPlate = 3;

// Moving pictures, flying plates and quality marks do not hold the end back.
using TEndEffects = TEffectRegistries<TFHFlyText, TFHFXHippieHeart, TFHFXNote, TFHFXNoise, TFHFXSnowflake,
                                      TFHFXColoredParticle, TFHFXParticle>;

using F = TLevelData;
// The ship's own equipment grant beside the kitchens' shared ones (restaurant/level_start.h):
// its meat chopper is granted, never forced on. The third right station and the cola taps'
// level come only from the shop.
constexpr levelStart::TGrant kShipGrants[] = {
    {"is_meat_chopper", &F::mUpgMeatChopper, 2},
};

TUserData* User()
{
    return TUserData::GetInstance();
}

// Seated guests still at the table (not leaving or gone).
bool Staying(const TPSCustomer* customer)
{
    return customer && (customer->GetState() < TPSCustomer::kLeaveHappy || customer->GetState() > TPSCustomer::kGone);
}

void AnnounceGoal(const char* key, const char* sound)
{
    TFHFlyText::ShowMessage(key);
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(str(sound));
}

} // namespace

template <class T>
T* TPSLevel::Append(std::unique_ptr<T> object)
{
    T* raw = object.get();
    if (object) {
        mObjects.push_back(raw);
        mOwned.push_back(std::move(object));
    }
    return raw;
}

TPSLevel::TPSLevel()
{
    if (lua_State* L = GameScriptState())
        PublishMethod(L, this, kDirectorGlobal, &TPSLevel::DirectorDecreaseMood);
    TUserData* user = User();
    if (!user) {
        CV50::qnWriteDbg("ERROR: a pirate-ship level needs the player data");
        return;
    }
    user->Save();
    TPSKitchenProcessor::Create();
    TPSPlaceHolder::Create();
    TLevelData& record = user->mCurrentRecord;
    levelStart::StartRecord(*user);
    if (!user->mLevelElement)
        CV50::qnWriteDbg(str::getFormatted("ERROR: the pirate ship's level pack has no element level%d",
                                           user->mLevelInWorld));
    mArrowCursor = false;
    UpdateCursor();
    InitLevelData();

    mRoom = Append(std::make_unique<TPSRoom01>());
    mTansy = Append(TPSTansy::Create());
    mCook = Append(TPSCook::Create());
    mApprentice = TPSTansyApprentice::Create();
    CreateKitchen(record);
    auto queue = std::make_unique<TPSCustomerQueue>();
    mQueue = queue.get();
    mCarPlace = Append(std::make_unique<TPSCarPlace>(mQueue));
    if (mTansy) {
        mTansy->SetTrashBin(mTrash);
        mTansy->SetCarPlace(mCarPlace);
    }
    LinkApprentice(record);
    Init();
    if (TUtils* utils = TUtils::GetInstance())
        utils->PrepareGuideContext();
    // Last in the list: the guests arrive after every seat and station has had its frame.
    Append(std::move(queue));
}

void TPSLevel::CreateKitchen(const TLevelData& r)
{
    if (r.mUpgCoffee)
        mCoffee = Append(TPSCoffeeSt::Create());
    if (r.mUpgYoghurt1) {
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
            mItemPlace[i]->Upgrade(unsigned(std::max(r.mUpgMcFreshBox, 0)));
            if (mCook)
                mCook->mLinkedObjects.push_back(mItemPlace[i]);
        }
    if (r.mDishDay1Type) {
        mDishDay = Append(TPSDishDaySupplySt::Create(r.mDishDay1Type));
        if (mDishDay)
            mDishDay->SetItemQuantity(r.mDishDay1Count);
    }
    if (r.mUpgVegetProd1)
        mRawCentre[0] = Append(TPSSupplySt::Create(str("raw_center_1")));
    if (r.mUpgVegetProd2)
        mRawCentre[1] = Append(TPSSupplySt::Create(str("raw_center_2")));
    for (TPSSupplySt* box : mRawCentre)
        if (box && mCook)
            box->mLinkedObjects.push_back(mCook);
    if (r.mUpgDonut)
        mSnack = Append(TPSSupplySt::Create(str("snack_bottom")));
    if (r.mUpgDessert)
        mDessert = Append(TPSSupplySt::Create(str("dessert")));
    const int32_t leftProducts[] = {r.mUpgGarnishProd1, r.mUpgGarnishProd2, r.mUpgGarnishProd3};
    for (int i = 2; i >= 0; --i)
        if (leftProducts[i])
            mRawLeft[i] = Append(TPSSupplySt::Create(str::getFormattedUnsafe("raw_left_%d", i + 1)));
    const int32_t rightProducts[] = {r.mUpgMeatProd1, r.mUpgMeatProd2, r.mUpgMeatProd3};
    for (int i = 0; i < 3; ++i)
        if (rightProducts[i])
            mRawRight[i] = Append(TPSSupplySt::Create(str::getFormattedUnsafe("raw_right_%d", i + 1)));
    if (r.mUpgSouse1 && r.mUpgSouse2) {
        mSauce[0] = Append(TPSSupplySt::Create(str("souse_1")));
        mSauce[1] = Append(TPSSupplySt::Create(str("souse_2")));
    } else if (r.mUpgSouse1) {
        mSauce[0] = Append(TPSSupplySt::Create(str("souse_1_single")));
    }
    mBatter = Append(TPSSupplySt::Create(str("batter_1")));
    if (r.mUpgHeater) {
        if (r.mUpgHeater > 1)
            mHolder[1] = Append(TPSHolderSt::Create(2));
        mHolder[0] = Append(TPSHolderSt::Create(1));
    }
    mTrash = Append(TPSTrashSt::Create());
}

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
    if (lua_State* L = GameScriptState()) {
        lua_pushnil(L);
        lua_setglobal(L, kDirectorGlobal);
    }
    TPSKitchenProcessor::Destroy();
    TPSPlaceHolder::Delete();
    mSeats.clear();
    mObjects.clear();
    // The queue goes first: its groups and car point at the seats and the window.
    for (auto it = mOwned.rbegin(); it != mOwned.rend(); ++it)
        it->reset();
    mOwned.clear();
    mApprentice.reset();
    TLevelEffects::DestroyAll();
}

void TPSLevel::Init()
{
    const TUserData* user = User();
    const TiXmlElement* places = user && user->mLevelElement ? user->mLevelElement->FirstChildElement("places") : nullptr;
    int number = 0;
    for (const TiXmlElement* place = places ? places->FirstChildElement() : nullptr; place;
         place = place->NextSiblingElement()) {
        auto seat = std::make_unique<TPSCustomerPlace>();
        const auto attribute = [place](const char* name) {
            const char* text = place->Attribute(name);
            return text ? std::atoi(text) : 0;
        };
        if (mTansy)
            mTansy->AddCustomerPlace(seat.get());
        if (mApprentice)
            mApprentice->AddCustomerPlace(seat.get());
        if (mQueue)
            mQueue->AddCustomerPlace(seat.get());
        const int type = attribute("type");
        seat->SetColor(type >= 2 && type <= 7 ? type - 1 : 0);
        seat->SetControlPoint(CV50::TPoint(attribute("x"), attribute("y")));
        seat->SetNumber(++number);
        mSeats.push_back(seat.get());
        mObjects.push_front(seat.get());
        mOwned.push_back(std::move(seat));
    }
    if (!TPSPlaceHolder::GetInstance())
        TPSPlaceHolder::Create();
    for (size_t i = 0; i < mSeats.size(); ++i) {
        mSeats[i]->Init(int(mSeats.size()), int(i + 1));
        TPSPlaceHolder::GetInstance()->AddPlace(mSeats[i]);
    }
    if (mTansy)
        mTansy->AddCustomerPlace(mCarPlace);
    if (mApprentice)
        mApprentice->AddCustomerPlace(mCarPlace);
    if (mCarPlace && user && user->GetCurrLevelNum() == TPSCarPlace::kOpeningLevel && user->GetCurrGameMode() > 0)
        mCarPlace->RemovePlanks();
}

void TPSLevel::InitLevelData()
{
    TUserData* user = User();
    if (!user)
        return;
    InitRecord(user->mCurrentRecord, user->mLevelElement);
}

void TPSLevel::InitRecord(TLevelData& record, const TiXmlElement* level)
{
    levelStart::InitApprentice(record, level);
    levelStart::GrantUpgrades(record, level, levelStart::KitchenGrants());
    levelStart::GrantUpgrades(record, level, kShipGrants);
    levelStart::GrantUpgrades(record, level, levelStart::LateGrants());
}

void TPSLevel::Update(float dt)
{
    if (dt == 0.0f)
        return;
    TUserData* user = User();
    UpdateHighlightDishDay();
    if (mApprentice)
        mApprentice->Update(dt);
    if (mOrderSource && mOrderSource->GetItem().code == 0) {
        HighLightOrder(mHighlighted[0], false);
        mHighlighted[0] = 0;
    }
    if (mTansy && mTansy->mFastCookRequest) {
        mTansy->mFastCookRequest = false;
        for (TPSMainSt* station : mLeftMain)
            if (station)
                station->ApplyFastCook();
        for (TPSMainSt* station : mRightMain)
            if (station)
                station->ApplyFastCook();
    }
    if (mQueue && mQueue->EmptyQueue() && user && user->mCurrentRecord.mApprenticeActive && user->GetLevelTime() > 0)
        mQueue->ForceCustomer(1);
    for (TPSGameObject* object : mObjects)
        object->Update(dt);
    for (TPSCustomerPlace* seat : mSeats)
        seat->Update(0);
    TLevelEffects::Update();
    UpdateCursor();
    if (!user)
        return;
    if (!mTimeStopped)
        user->mLevelTime = std::max(0.0f, user->mLevelTime - dt);
    const unsigned score = unsigned(user->mCurrentRecord.mLevelScore);
    if (!mExpertAnnounced && score >= user->GetLevelExpert()) {
        mExpertAnnounced = mGoalAnnounced = true;
        AnnounceGoal("expert_achieved", "audio/sfx/game_interface/expert.ogg");
    }
    if (!mGoalAnnounced && score >= user->GetLevelGoal()) {
        mGoalAnnounced = true;
        AnnounceGoal("goal_achieved", "audio/sfx/game_interface/goal.ogg");
    }
}

bool TPSLevel::Finished() const
{
    const TUserData* user = User();
    return (!user || user->GetLevelTime() <= 0.0f) && !TEndEffects::AnyAlive() && (!mQueue || mQueue->EmptyQueue()) &&
           std::none_of(mSeats.begin(), mSeats.end(), [](const TPSCustomerPlace* seat) { return seat->GetCustomer(); }) &&
           (!mQueue || !mQueue->GetCar()) && (!mTansy || (!mTansy->HasItem(kDirtyPlate) && !mTansy->HasItem(kDirtyGlass)));
}

void TPSLevel::ChangeCustomersMood(int n)
{
    for (TPSCustomerPlace* seat : mSeats) {
        TPSCustomer* customer = seat->GetCustomer();
        if (!Staying(customer))
            continue;
        if (n >= 1)
            customer->IncreaseMood(n, false);
        else
            customer->DecreaseMood(-n);
    }
    if (mQueue)
        mQueue->ChangeCustomersMood(n);
}

void TPSLevel::DirectorDecreaseMood()
{
    for (TPSCustomerPlace* seat : mSeats)
        if (TPSCustomer* customer = seat->GetCustomer(); Staying(customer))
            customer->DecreaseMood(2);
}

bool TPSLevel::ReserveDishOfTheDay()
{
    if (!CanChangeOrder())
        return false;
    ++mReservations;
    return true;
}

void TPSLevel::FreeDishOfTheDay()
{
    --mReservations;
}

bool TPSLevel::CanChangeOrder() const
{
    return mDishDay && mReservations < mDishDay->GetItemQuantity();
}
