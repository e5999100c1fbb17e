// TLRLevel: construction, the frame, the end test, locks and the dish-of-the-day reservations.
#include "restaurant/level.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/audio_manager.h"
#include "framework/level_effects.h"
#include "framework/level_files.h"
#include "framework/script_state.h"
#include "framework/storage.h"
#include "restaurant/apprentice.h"
#include "restaurant/car_place.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level_start.h"
#include "restaurant/place_holder.h"
#include "restaurant/room.h"
#include "restaurant/tansy.h"
#include "restaurant/tutorial_manager.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kDirectorGlobal = "DirectorDecreaseMood";
constexpr int kDirectorMoodLoss = 2;

// Movement effects, flying images and quality marks do not hold the end back.
using TEndEffects = TEffectRegistries<TFHFlyText, TFHFXHippieHeart, TFHFXNote, TFHFXNoise, TFHFXSnowflake,
                             TFHFXColoredParticle, TFHFXParticle, cFxFlyPlate>;

TUserData* User()
{
    return TUserData::GetInstance();
}

// A seated guest still at the table (not leaving or gone).
bool Staying(const TLRCustomer* customer)
{
    return customer && (customer->GetState() < TLRCustomer::kLeaveHappy || customer->GetState() > TLRCustomer::kGone);
}

} // namespace

TLRLevel::TLRLevel()
{
    if (lua_State* L = GameScriptState())
        PublishMethod(L, this, kDirectorGlobal, &TLRLevel::DirectorDecreaseMood);
    TUserData* user = User();
    if (!user) {
        CV50::qnWriteDbg("ERROR: a restaurant level needs the player data");
        return;
    }
    user->Save();
    TLRPlaceHolder::Create();
    new TLRTutorialManager;
    TLevelData& record = user->mCurrentRecord;
    levelStart::StartRecord(*user);
    if (!user->mLevelElement)
        CV50::qnWriteDbg(CV50::str::getFormatted(
            "ERROR: %s has no element level%d",
            levelFiles::PackFile(user->mWorld, user->mModeIndex),
            user->mLevelInWorld));
    levelStart::InitLevelData(record, user->mLevelElement);

    auto* cooking = new TLRCookingManager;
    cooking->Init(TLRCookingManager::RecipesRoot());
    cooking->GetOrdersChanged().Subscribe(MakeDelegate(this, &TLRLevel::OrdersChanged));
    Append(std::make_unique<TLRRoom01>());
    mTansy = static_cast<TLRTansy*>(Append(std::make_unique<TLRTansy>()));
    // The kitchen's cook and dish of the day are given to her as they are built; she follows
    // the kitchen in the list, so she plans from what its objects did this frame.
    auto apprentice = std::make_unique<TLRApprentice>();
    apprentice->SetHeroine(mTansy);
    mApprentice = apprentice.get();

    switch (user->mWorld) {
    case 2: CreateObjectsLR(); break;
    case 3: CreateObjectsHH(); break;
    case 4: CreateObjectsSub(); break;
    case 5: CreateObjectsTT(); break;
    case 6: CreateObjectsGM(); break;
    default: break;
    }
    Append(std::move(apprentice));
    auto queue = std::make_unique<TLRCustomerQueue>();
    mQueue = queue.get();
    mCarPlace = static_cast<TLRCarPlace*>(Append(std::make_unique<TLRCarPlace>(mQueue)));
    Init();
    // Last in the list: the guests arrive after every seat and station has had its frame.
    Append(std::move(queue));
    UpdateCursor();
}

void TLRLevel::Init()
{
    const TUserData* user = User();
    const TiXmlElement* places = user && user->mLevelElement ? user->mLevelElement->FirstChildElement("places") : nullptr;
    int number = 0;
    for (const TiXmlElement* place = places ? places->FirstChildElement() : nullptr; place;
         place = place->NextSiblingElement()) {
        auto seat = std::make_unique<TLRCustomerPlace>();
        const auto attribute = [place](const char* name) {
            const char* text = place->Attribute(name);
            return text ? std::atoi(text) : 0;
        };
        const int type = attribute("type");
        seat->SetColor(type >= 2 && type <= 7 ? eCustomerColor(type - 1) : kColorGray);
        seat->SetControlPoint(CV50::TPoint(attribute("x"), attribute("y")));
        seat->SetNumber(++number);
        if (mTansy)
            mTansy->AddCustomerPlace(seat.get());
        if (mQueue)
            mQueue->AddCustomerPlace(seat.get());
        mSeats.push_back(seat.get());
        mObjects.push_front(seat.get());
        mOwned.push_back(std::move(seat));
    }
    if (!TLRPlaceHolder::GetInstance())
        TLRPlaceHolder::Create();
    for (size_t i = 0; i < mSeats.size(); ++i) {
        mSeats[i]->Init(int(mSeats.size()), int(i) + 1);
        TLRPlaceHolder::GetInstance()->AddPlace(mSeats[i]);
    }
    // The car at the window blinks for her dishes too.
    if (mTansy && mCarPlace)
        mTansy->AddCustomerPlace(mCarPlace);
}

TLRLevel::~TLRLevel()
{
    if (lua_State* L = GameScriptState()) {
        lua_pushnil(L);
        lua_setglobal(L, kDirectorGlobal);
    }
    TLRPlaceHolder::Delete();
    // The list holds views into objects owned here or by their parents: forget them first.
    mObjects.clear();
    mSeats.clear();
    mQueue = nullptr;
    mCarPlace = nullptr;
    mTansy = nullptr;
    mApprentice = nullptr;
    mPointed = nullptr;
    mHovered = mHighlighted = nullptr;
    mJukeBox = nullptr;
    mDishOfTheDay = nullptr;
    mOwned.clear();
    delete TLRCookingManager::GetInstance();
    delete TLRTutorialManager::GetInstance();
    TLevelEffects::DestroyAll();
}

TLRObject* TLRLevel::Append(std::unique_ptr<TLRObject> object)
{
    if (!object)
        return nullptr;
    mObjects.push_back(object.get());
    mOwned.push_back(std::move(object));
    return mOwned.back().get();
}

void TLRLevel::Update(float dt)
{
    if (dt == 0.0f)
        return;
    UpdateHighLightOrders();
    // While the apprentice works, the line never stays empty.
    if (TUserData* user = User())
        if (mQueue && mQueue->EmptyQueue() && user->mCurrentRecord.mApprenticeActive && user->GetLevelTime() > 0.0f)
            mQueue->ForceCustomer(1);
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        tutorial->Update(dt);
    for (TLRObject* object : mObjects)
        object->Update(dt);
    // The seats once more with no time: a guest that left is cleared away in the same frame.
    for (TLRCustomerPlace* seat : mSeats)
        seat->Update(0.0f);
    // After the objects: a step that ended in this frame has locked the level anew.
    if (mAllLocked)
        KeepPayersUsable();
    TLevelEffects::Update();
    UpdateCursor();

    TUserData* user = User();
    if (!user)
        return;
    if (!mAllLocked)
        user->mLevelTime = std::max(0.0f, user->mLevelTime - dt);

    const unsigned score = user->GetLevelScore();
    if (!mExpertReached && score >= user->GetLevelExpert()) {
        // Reaching both in one frame announces only the expert goal.
        mExpertReached = true;
        mGoalReached = true;
        ShowGoalText("expert_achieved", "audio/sfx/game_interface/expert.ogg");
    }
    if (!mGoalReached && score >= user->GetLevelGoal()) {
        mGoalReached = true;
        ShowGoalText("goal_achieved", "audio/sfx/game_interface/goal.ogg");
    }

    if (mJukeBox) {
        if (mJukeBox->GetState() == iLRJukeBox::kTuneOver) {
            JukeBoxIncMood();
            mJukeBox->SetState(iLRJukeBox::kWorking);
            if (mTansy)
                mTansy->SetState(TLRTansy::kStand);
        }
        // Only the heroine playing it keeps a tune going.
        if (mJukeBox->GetState() == iLRJukeBox::kPlaying && (!mTansy || mTansy->GetState() != TLRTansy::kJukebox))
            mJukeBox->SetState(iLRJukeBox::kReady);
    }
}

void TLRLevel::ChangeCustomersMood(int d, bool withQueue)
{
    for (TLRCustomerPlace* seat : mSeats) {
        TLRCustomer* customer = seat->GetCustomer();
        if (!Staying(customer))
            continue;
        if (d < 1)
            customer->DecreaseMood(-d);
        else
            customer->IncreaseMood(d, false);
    }
    if (withQueue && mQueue)
        mQueue->ChangeCustomersMood(d);
}

void TLRLevel::DirectorDecreaseMood()
{
    for (TLRCustomerPlace* seat : mSeats)
        if (TLRCustomer* customer = seat->GetCustomer(); Staying(customer))
            customer->DecreaseMood(kDirectorMoodLoss);
}

void TLRLevel::DropChain()
{
    if (mTansy)
        mTansy->DropChain();
}

void TLRLevel::ActivateBonus(int bonus)
{
    if (!mTansy)
        return;
    if (bonus == kBonusHearts)
        mTansy->HeartUp();
    else if (bonus == kBonusSpeed)
        mTansy->SpeedUp();
}

void TLRLevel::JukeBoxIncMood()
{
    if (mQueue)
        mQueue->JukeBoxIncMood();
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str("audio/sfx/game/person_mood_up.ogg"));
}

void TLRLevel::ShowMessage(const char* key)
{
    TFHFlyText::ShowMessage(key);
}

void TLRLevel::ShowGoalText(const char* key, const char* sound)
{
    ShowMessage(key);
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str(sound));
}

bool TLRLevel::Finished() const
{
    const TUserData* user = User();
    return (!user || user->GetLevelTime() <= 0.0f) && !TEndEffects::AnyAlive() && (!mQueue || mQueue->EmptyQueue()) &&
           std::none_of(mSeats.begin(), mSeats.end(), [](const TLRCustomerPlace* seat) { return seat->GetCustomer(); }) &&
           (!mQueue || !mQueue->GetCar()) && (!mTansy || !mTansy->HaveDirtyItems());
}

// ---- locks ----

void TLRLevel::LockAll()
{
    for (TLRObject* object : mObjects)
        object->mLocked = true;
    mAllLocked = true;
    mPayersUnlocked.clear();
    SetDenyCustomersDecreaseMood(true);
    SetDenyCustomersOrder(true);
    SetDenyCustomersPickup(true);
}

void TLRLevel::UnlockAll()
{
    for (TLRObject* object : mObjects)
        object->mLocked = false;
    mAllLocked = false;
    mPayersUnlocked.clear();
    SetDenyCustomersDecreaseMood(false);
    SetDenyCustomersOrder(false);
    SetDenyCustomersPickup(false);
}

void TLRLevel::KeepPayersUsable()
{
    for (TLRCustomerPlace* seat : mSeats) {
        const TLRCustomer* guest = seat->GetCustomer();
        const bool paying = guest && guest->GetState() == TLRCustomer::kWaitPay;
        const auto unlocked = std::find(mPayersUnlocked.begin(), mPayersUnlocked.end(), seat);
        if (paying && seat->mLocked) {
            seat->mLocked = false;
            mPayersUnlocked.push_back(seat);
        } else if (!paying && unlocked != mPayersUnlocked.end()) {
            seat->mLocked = true;
            mPayersUnlocked.erase(unlocked);
        }
    }
}

bool TLRLevel::OpenedForPaying(const TLRObject* object) const
{
    return std::any_of(mPayersUnlocked.begin(), mPayersUnlocked.end(),
                       [object](const TLRCustomerPlace* seat) { return seat == object; });
}

void TLRLevel::SetDenyCustomersPickup(bool deny)
{
    if (mQueue)
        mQueue->SetDenyPickup(deny);
}

void TLRLevel::SetDenyCustomersOrder(bool deny)
{
    for (TLRCustomerPlace* seat : mSeats)
        if (TLRCustomer* customer = seat->GetCustomer())
            customer->mDenyOrder = deny;
    if (mQueue)
        mQueue->SetCustomersDenyOrder(deny);
}

void TLRLevel::SetDenyCustomersDecreaseMood(bool deny)
{
    for (TLRCustomerPlace* seat : mSeats)
        if (TLRCustomer* customer = seat->GetCustomer())
            customer->mDenyDecreaseMood = deny;
    if (mQueue)
        mQueue->SetCustomersDenyDecreaseMood(deny);
}

void TLRLevel::ForceNextCustomer(int count)
{
    if (mQueue)
        mQueue->ForceCustomer(count);
}

void TLRLevel::UnlockPlace(unsigned index, bool ifEmpty, bool ifOccupied)
{
    if (index >= mSeats.size())
        return;
    TLRCustomerPlace* seat = mSeats[index];
    const bool occupied = seat->GetCustomer() != nullptr;
    if ((!ifEmpty && !ifOccupied) || (ifEmpty && !occupied) || (ifOccupied && occupied))
        seat->mLocked = false;
}

void TLRLevel::UnlockSource(eProduct product)
{
    for (TLRObject* object : mObjects) {
        auto* source = dynamic_cast<iLRSource*>(object);
        if (object->IsObjectID(kObjectSource) && source && source->GetProductType() == product)
            object->mLocked = false;
    }
}

void TLRLevel::UnlockStation(eProduct product)
{
    for (TLRObject* object : mObjects) {
        auto* station = dynamic_cast<iLRStation*>(object);
        if (object->IsObjectID(kObjectStation) && station && station->IsProductType(product))
            object->mLocked = false;
    }
}

void TLRLevel::UnlockObjectID(eObjectID kind, unsigned number)
{
    unsigned count = 0;
    for (TLRObject* object : mObjects) {
        if (!object->IsObjectID(kind))
            continue;
        ++count;
        if (number == 0 || count == number)
            object->mLocked = false;
    }
}

// ---- dish of the day and orders ----

bool TLRLevel::ReserveDishOfTheDay()
{
    if (!CanChangeOrder())
        return false;
    ++mReserved;
    return true;
}

bool TLRLevel::CanChangeOrder() const
{
    return mDishOfTheDay && mReserved < int(mDishOfTheDay->GetPortions());
}

void TLRLevel::OrdersChanged()
{
    const TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    bool asked = false;
    for (TLRObject* object : mObjects) {
        auto* dish = dynamic_cast<iLRDishOfTheDay*>(object);
        if (object->IsObjectID(kObjectDishOfTheDay) && dish && !dish->IsEmpty() && cooking &&
            cooking->ContainOrder(dish->GetOrder())) {
            asked = true;
            break;
        }
    }
    for (TLRObject* object : mObjects)
        if (object->IsObjectID(kObjectRoom)) {
            object->HighLight(asked);
            break;
        }
}
