// TLRLevel: construction, the frame, locks and the dish of the day.
#include "restaurant/level.h"

#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/audio_manager.h"
#include "framework/level_effects.h"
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
#include "shell/user_data.h"

#include <algorithm>

// Runs the restaurant level of worlds 2 to 6 over the shared level rules, which are instantiated
// here for this family. The constructor creates the managers and then the objects, whose place in
// the list decides when Update steps them. Around that step, Update settles the day's hold before
// the objects move and reads the jukebox after them. Tutorial steps act through the lock methods,
// while a short list of seats keeps paying guests reachable in a locked level. Changes in the open
// orders arrive by event and relight the room's board.
template class TLevelBase<sLRLevelFamily>;

// Movement effects, flying images and plates and quality marks do not hold the end back.
bool sLRLevelFamily::EffectsHoldEnd()
{
    // Only a live effect of one of these classes keeps Finished() false, so a new effect class
    // that must delay the end has to be listed here.
    return TEffectRegistries<TFHFlyText, TFHFXHippieHeart, TFHFXNote, TFHFXNoise, TFHFXSnowflake, TFHFXColoredParticle,
                             TFHFXParticle, cFxFlyPlate>::AnyAlive();
}

TLRLevel::TLRLevel()
{
    // Without player data the constructor stops with an empty object list and null pointers, which
    // is why later methods test mQueue, mTansy and mRoom before use.
    TUserData* user = BeginLevel();
    if (!user)
        return;
    SetLesson(new TLRTutorialManager);
    levelStart::InitLevelData(user->mCurrentRecord, user->mLevelElement);

    auto* cooking = new TLRCookingManager;
    cooking->Init(TLRCookingManager::RecipesRoot());
    // The subscription is made before the room exists; OrdersChanged tests mRoom, so an early
    // event does no harm.
    cooking->GetOrdersChanged().Subscribe(MakeDelegate(this, &TLRLevel::OrdersChanged));
    mRoom = Append(std::make_unique<TLRRoom01>());
    mTansy = Append(std::make_unique<TLRTansy>());
    // The kitchen's cook and dish of the day are given to her as they are built; she follows
    // the kitchen in the list, so she plans from what its objects did this frame.
    auto apprentice = std::make_unique<TLRApprentice>();
    apprentice->SetHeroine(mTansy);
    // The plain pointer is taken before the kitchen is built, because GetApprentice must answer
    // while she is not yet in the object list.
    mApprentice = apprentice.get();

    CreateKitchen(user->mWorld);
    Append(std::move(apprentice));
    auto queue = std::make_unique<TLRCustomerQueue>();
    // mQueue is set now because the car place and the seats made in Init need it, though the queue
    // itself joins the list only after them.
    mQueue = queue.get();
    mCarPlace = Append(std::make_unique<TLRCarPlace>(mQueue));
    // Init needs mTansy, mQueue and mCarPlace in place to introduce the seats to them. It pushes
    // each seat to the front, so seats 1, 2, 3 stand in the list as 3, 2, 1, ahead of the room and
    // the heroine.
    Init();
    // Last in the list: the guests arrive after every seat and station has had its frame.
    Append(std::move(queue));
    UpdateCursor();
}

TLRLevel::~TLRLevel()
{
    // The place holder was handed the seats in Init, so it goes before they are freed.
    TLRPlaceHolder::Delete();
    mApprentice = nullptr;
    mHighlighted = nullptr;
    mJukeBox = nullptr;
    mDishOfTheDay = nullptr;
    // Objects are freed in reverse order of creation: the queue, the seats, the car place, the
    // apprentice, the kitchen, then the heroine and the room. The cooking and tutorial managers
    // are deleted only afterwards.
    TakeDownObjects();
    delete TLRCookingManager::GetInstance();
    // The base keeps a plain pointer to the tutorial manager, so it is cleared before the manager
    // is deleted.
    SetLesson(nullptr);
    delete TLRTutorialManager::GetInstance();
    TLevelEffects::DestroyAll();
}

void TLRLevel::Update(float dt)
{
    if (dt == 0.0f)
        return;
    UpdateHighLightOrders();
    TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
    if (tutorial)
        tutorial->Update(dt);
    // The lesson's step holds the day while it is read or acted on (the step decides).
    HoldTheDay(tutorial && tutorial->HoldsTheDay());
    // This must follow HoldTheDay, since it sends no guest while the day is held.
    KeepLineFilled();
    StepObjects(dt);
    // After the objects: a step that ended in this frame has locked the level anew.
    if (mAllLocked)
        KeepPayersUsable();
    EndFrame(dt);
    if (!TUserData::GetInstance())
        return;

    if (mJukeBox) {
        // Moving on to kWorking in the same frame makes the moods rise once per tune; left at
        // kTuneOver, they would rise again each frame.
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

// ---- locks ----

void TLRLevel::LockAll()
{
    for (TLRObject* object : mObjects)
        object->mLocked = true;
    mAllLocked = true;
    // The loop above has locked the paying seats too, so the list starts over and KeepPayersUsable
    // opens them again at its next run.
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
    // A seat left in the list would still count as opened for paying in OpenedForPaying, although
    // the whole level is open.
    mPayersUnlocked.clear();
    SetDenyCustomersDecreaseMood(false);
    SetDenyCustomersOrder(false);
    SetDenyCustomersPickup(false);
}

void TLRLevel::KeepPayersUsable()
{
    // A locked seat whose guest waits to pay is unlocked and remembered. In later frames it is no
    // longer locked, so it is not added twice; once the guest stops waiting to pay, it is locked
    // and forgotten. A seat that was already unlocked when its guest came to pay never enters the
    // list, so it is not locked here.
    for (TLRCustomerPlace* seat : mSeats) {
        const TLRCustomer* guest = seat->GetCustomer();
        const bool paying = guest && guest->GetState() == TLRCustomer::kWaitPay;
        // push_back below may invalidate this iterator, so only the other branch may use it.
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
    // The flag belongs to the guest, not the seat, so an empty seat keeps no trace of it.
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
    // A condition that fails leaves the lock as it was: with only ifEmpty set, an occupied seat is
    // not touched.
    if ((!ifEmpty && !ifOccupied) || (ifEmpty && !occupied) || (ifOccupied && occupied))
        seat->mLocked = false;
}

std::vector<TLRObject*> TLRLevel::SourcesOf(eProduct product) const
{
    std::vector<TLRObject*> found;
    for (TLRObject* object : mObjects) {
        const auto* source = dynamic_cast<const iLRSource*>(object);
        // Both tests must pass: an object that has the source role but another object ID is left
        // out.
        if (object->IsObjectID(kObjectSource) && source && source->GetProductType() == product)
            found.push_back(object);
    }
    return found;
}

std::vector<TLRObject*> TLRLevel::StationsOf(eProduct product) const
{
    std::vector<TLRObject*> found;
    for (TLRObject* object : mObjects) {
        const auto* station = dynamic_cast<const iLRStation*>(object);
        if (object->IsObjectID(kObjectStation) && station && station->IsProductType(product))
            found.push_back(object);
    }
    return found;
}

std::vector<TLRObject*> TLRLevel::ObjectsOf(eObjectID kind, unsigned number) const
{
    std::vector<TLRObject*> found;
    unsigned count = 0;
    for (TLRObject* object : mObjects) {
        if (!object->IsObjectID(kind))
            continue;
        // Only objects of the kind are counted: for number 2 in the order trigger, station,
        // trigger, the third object is found. A number above the count finds nothing.
        ++count;
        if (number == 0 || count == number)
            found.push_back(object);
    }
    return found;
}

void TLRLevel::UnlockSource(eProduct product)
{
    for (TLRObject* object : SourcesOf(product))
        object->mLocked = false;
}

void TLRLevel::UnlockStation(eProduct product)
{
    for (TLRObject* object : StationsOf(product))
        object->mLocked = false;
}

void TLRLevel::UnlockObjectID(eObjectID kind, unsigned number)
{
    for (TLRObject* object : ObjectsOf(kind, number))
        object->mLocked = false;
}

// ---- dish of the day and orders ----

std::optional<int> TLRLevel::DishOfTheDayPortions() const
{
    // No dish and no portions left both make CanChangeOrder refuse. With 3 portions and 2 reserved
    // one more is granted; at 3 reserved it refuses.
    return mDishOfTheDay ? std::optional<int>(int(mDishOfTheDay->GetPortions())) : std::nullopt;
}

void TLRLevel::OrdersChanged()
{
    const TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    bool asked = false;
    for (TLRObject* object : mObjects) {
        auto* dish = dynamic_cast<iLRDishOfTheDay*>(object);
        // A dish without portions does not light the board, even if an open order still contains
        // it.
        if (object->IsObjectID(kObjectDishOfTheDay) && dish && !dish->IsEmpty() && cooking &&
            cooking->ContainOrder(dish->GetOrder())) {
            asked = true;
            break;
        }
    }
    // The room is told false as well, so the board goes dark once no open order holds the dish.
    if (mRoom)
        mRoom->HighLight(asked);
}
