// TLevelBase: the running level's rules both restaurants share, the pirate ship's (TPSLevel) and
// worlds 2 to 6's (TLRLevel): the start (the player data saved, the working record started, the
// table groups made, "DirectorDecreaseMood" published to Lua while the level lives), the object
// list it owns and its order, the seats built from the level element, the shared steps of the
// frame (the line kept filled while the apprentice works, every object's frame, the level clock
// and the goal and expert announcements), the day's hold (TDayClock, which every timer that runs
// on the day reads), the end test, the mood broadcasts, the dish-of-the-day reservations, and the
// mouse: the object under the pointer, the press and release (which counts the tutorial's wrong
// clicks), the cursor, and what a running lesson (ILessonPresses) says about a press: a hint that
// waits for its reader lets a press on what its next step opens through, and a press on something
// a lock keeps from the player is answered with the "locked" sound.
// It is written over the family's types, which TFamily names: TObject (the object base), TSeat,
// TQueue, TCarPlace, THeroine, TCustomer and TPlaceHolder, with Hit (a hit test in the object's
// terms) and EffectsHoldEnd (whether a live effect holds the end back: each family lists the
// effects that do not). The family builds its kitchen, keeps its own frame steps and says what
// it does on top through the hooks below.
// Main thread only.
#pragma once
#include "core/platform.h"
#include "core/rect.h"
#include "core/str.h"
#include "framework/audio_manager.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/level_effects.h"
#include "framework/level_files.h"
#include "framework/level_numbers.h"
#include "framework/resource_manager.h"
#include "framework/script_state.h"
#include "restaurant/day_clock.h"
#include "restaurant/lesson_presses.h"
#include "framework/build_read.h"
#include "restaurant/level_start.h"
#include "restaurant/loop_level.h"
#include "script/lua_bind.h"
#include "shell/user_data.h"

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

template <class TFamily>
class TLevelBase : public ILoopLevel, public CV50::TLuaBindable {
public:
    using TObject = typename TFamily::TObject;
    using TSeat = typename TFamily::TSeat;
    using TQueue = typename TFamily::TQueue;
    using TCarPlace = typename TFamily::TCarPlace;
    using THeroine = typename TFamily::THeroine;
    using TCustomer = typename TFamily::TCustomer;
    using TPlaceHolder = typename TFamily::TPlaceHolder;
    static constexpr const char* kDirectorGlobal = "DirectorDecreaseMood";
    static constexpr int kDirectorMoodLoss = 2;

    TLevelBase()
    {
        if (lua_State* L = GameScriptState())
            PublishMethod(L, this, kDirectorGlobal, &TLevelBase::DirectorDecreaseMood);
    }
    ~TLevelBase() override
    {
        if (lua_State* L = GameScriptState()) {
            lua_pushnil(L);
            lua_setglobal(L, kDirectorGlobal);
        }
    }
    TLevelBase(const TLevelBase&) = delete;
    TLevelBase& operator=(const TLevelBase&) = delete;

    // Builds one seat per child of the level element's "places", in document order, at the front
    // of the object list; "type" 2 to 7 gives colours 1 to 6, any other colour 0. The heroine and
    // the line learn each seat, and the heroine the window after them; then SeatsBuilt.
    void Init();

    // The time is up, no effect that holds the end back lives, nobody waits, sits or drives up,
    // and the heroine carries no dirty dish.
    bool Finished() const override;

    // ---- the guests' mood ----
    // Every seated guest who is not leaving gains d hearts (loses -d for d below 1); with the
    // queue flag the waiting line's guests too.
    void ChangeCustomersMood(int d, bool withQueue);
    void ChangeCustomersMood(int d) override { ChangeCustomersMood(d, true); }
    // Every seated guest who is not leaving loses two hearts; the waiting line is spared.
    // Published to Lua as "DirectorDecreaseMood" while the level lives.
    void DirectorDecreaseMood();

    // ---- dish of the day ----
    // One more portion reserved for a guest who changed the order; false when there is no dish
    // of the day or every remaining portion is reserved.
    bool ReserveDishOfTheDay()
    {
        if (!CanChangeOrder())
            return false;
        ++mReserved;
        return true;
    }
    void FreeDishOfTheDay() { --mReserved; }
    bool CanChangeOrder() const
    {
        const std::optional<int> portions = DishOfTheDayPortions();
        return portions && mReserved < *portions;
    }
    int GetReservedPortions() const { return mReserved; }

    // ---- the mouse (each answers true) ----
    // A press on the waiting line picks a group up (the queue drags and seats it); a press the
    // family does not take itself (Press) on an unlocked object sends the heroine there. While a
    // hint waits for its reader, a press on what its next step opens reads the hint first (the
    // lesson goes on) and is then taken so. A press that reaches nothing but would with the
    // locks lifted plays the "locked" sound: no press is lost in silence.
    bool OnMouseDown(const CV50::TPoint& point) override;
    bool OnMouseUp(const CV50::TPoint&) override;
    // The grab hand while a group is dragged, the open hand over a waiting guest, the arrow over
    // nothing, the pointing hand over an object. The texture changes only when the situation does.
    void UpdateCursor();
    // The right button: the heroine drops her chain and stops.
    void DropChain() override;

    // The running lesson that has a say over the presses, or null.
    void SetLesson(ILessonPresses* lesson) { mLesson = lesson; }
    ILessonPresses* GetLesson() const { return mLesson; }

    // Every object in update and hit-test order.
    const std::list<TObject*>& GetObjects() const { return mObjects; }
    // The seats in file order (seat n at index n - 1).
    const std::vector<TSeat*>& GetSeats() const { return mSeats; }
    TQueue* GetQueue() const { return mQueue; }
    TCarPlace* GetCarPlace() const { return mCarPlace; }
    THeroine* GetTansy() const { return mTansy; }
    // The player is acting on the level: the heroine is sent somewhere, or a guest is lifted from
    // the line. A lesson's hint that leaves the level to the player is read until then.
    bool PlayerActs() const;
    // The object under the cursor, or null.
    TObject* GetPointedObject() const { return mPointed; }
    // The seat, or the drive-through window, under the cursor whose order is lit (kept while the
    // cursor moves over other objects), or null.
    TObject* GetHoveredPlace() const { return mHovered; }
    bool IsGoalReached() const override { return mGoalReached; }
    bool IsExpertReached() const { return mExpertReached; }

protected:
    // A need the level misses in its pack (buildRead::Fault): the guest or car at the element
    // below the level's element ("line1/customer2/order_1") places an order that cannot be made.
    static void OrderMissed(const CV50::str& element, const CV50::str& problem)
    {
        const TUserData* user = TUserData::GetInstance();
        if (!user)
            return;
        const CV50::str level = user->mLevelElement ? buildRead::Tag(user->mLevelElement)
                                                    : CV50::str::getFormatted("level%d", user->mLevelInWorld);
        buildRead::Fault(levelFiles::PackFile(user->mWorld, user->mModeIndex), level + "/" + element, problem);
    }
    // The start every level makes before its objects: the table groups, the player data saved
    // and its working record started; the player data, or null (reported) without it.
    TUserData* BeginLevel();
    // Appends an object the level owns; null is skipped (a missing configuration).
    template <class T>
    T* Append(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        if (object) {
            mObjects.push_back(raw);
            mOwned.push_back(std::move(object));
        }
        return raw;
    }

    // ---- the shared steps of a frame, in the order a family calls them ----
    // While the apprentice works, the line never stays empty (and no guest comes while the day is
    // held).
    void KeepLineFilled();
    // Holds the day, or lets it run, for the whole frame: the family decides it before its
    // objects' frame.
    void HoldTheDay(bool held) { mDay.Hold(held); }
    // Every object's frame, then the seats once more with no time: a guest that left is cleared
    // away in the same frame.
    void StepObjects(float dt);
    // The effects and the cursor; the level clock runs down with the day; the goal and the expert
    // score are announced once each (reaching both in one frame announces only the expert).
    void EndFrame(float dt);

    // The object under the point: the greatest layer, the earlier in the list on equal layers.
    // False (nothing read) while a group is dragged: the drag keeps what was pointed at when it
    // was picked up. The line follows the pointer either way.
    bool FindPointed(const CV50::TPoint& point);
    // Whether a press at the point reaches an object with the locks as open(liftAll) leaves them
    // (liftAll lifts every one): each object's, the line's groups' and car's, the line's pickups.
    // The locks are put back after the look and the pointer read again.
    bool ReachesWith(const CV50::TPoint& point,
                     const std::function<void(const std::function<void()>& liftAll)>& open);
    // Forgets the objects: the list and the seats first, then the owned objects, the line first
    // (its groups and car point at the seats and the window).
    void TakeDownObjects();

    // ---- what each family adds ----
    // After the seats are built (the pirate ship's apprentice learns them).
    virtual void SeatsBuilt() {}
    // A press the family takes itself on the pointed object (worlds 2 to 6's buttons, and their
    // requests fading out, which take the press and ask nothing); false sends the heroine there.
    virtual bool Press(TObject*) { return false; }
    // The portions the dish of the day holds; none without one.
    virtual std::optional<int> DishOfTheDayPortions() const = 0;

    std::list<TObject*> mObjects;
    std::vector<std::unique_ptr<TObject>> mOwned;
    std::vector<TSeat*> mSeats;
    TQueue* mQueue = nullptr;
    TCarPlace* mCarPlace = nullptr;
    THeroine* mTansy = nullptr;
    TObject* mPointed = nullptr;
    TObject* mHovered = nullptr;
    int mReserved = 0;
    bool mClickCursor = false;
    bool mOpenCursor = false;
    bool mGrabCursor = false;
    bool mArrowCursor = false;
    bool mGoalReached = false;
    bool mExpertReached = false;
    ILessonPresses* mLesson = nullptr;

private:
    TDayClock mDay;
    // A seated guest still at the table (not leaving or gone).
    static bool Staying(const TCustomer* customer);
    static void Announce(const char* key, const char* sound);
    static void Play(const char* sound);
};

// The rules that need the family's complete classes: each family instantiates them once in its
// level.cpp (explicit instantiation), and every other file sees them declared only.

template <class TFamily>
void TLevelBase<TFamily>::Init()
{
    const TUserData* user = TUserData::GetInstance();
    // The pack's seats: the level check has judged their cells and types before the level is built.
    const TiXmlElement* places = buildRead::OptionalChild(user ? user->mLevelElement : nullptr, "places");
    int number = 0;
    for (const TiXmlElement* place = buildRead::FirstChild(places); place; place = buildRead::Next(place)) {
        auto seat = std::make_unique<TSeat>();
        const auto attribute = [place](const levelNumbers::sNumber& number) {
            return buildRead::Int(place, number.mName, buildRead::sMeaning{number.mRange}, buildRead::Or{0});
        };
        // A type beyond those the seats know (which a level start refuses) is a seat without colour.
        const int type = attribute(levelNumbers::kSeatType);
        using TColour = decltype(seat->GetColor());
        const int first = levelNumbers::kFirstColouredSeatType;
        const bool coloured = type >= first && type <= int(levelNumbers::kSeatTypes.mMax);
        seat->SetColor(TColour(coloured ? type - first + 1 : 0));
        seat->SetControlPoint(CV50::TPoint(attribute(levelNumbers::kSeatX), attribute(levelNumbers::kSeatY)));
        seat->SetNumber(++number);
        if (mTansy)
            mTansy->AddCustomerPlace(seat.get());
        if (mQueue)
            mQueue->AddCustomerPlace(seat.get());
        mSeats.push_back(seat.get());
        mObjects.push_front(seat.get());
        mOwned.push_back(std::move(seat));
    }
    if (!TPlaceHolder::GetInstance())
        TPlaceHolder::Create();
    for (size_t i = 0; i < mSeats.size(); ++i) {
        mSeats[i]->Init(int(mSeats.size()), int(i) + 1);
        TPlaceHolder::GetInstance()->AddPlace(mSeats[i]);
    }
    // The car at the window blinks for her dishes too.
    if (mTansy && mCarPlace)
        mTansy->AddCustomerPlace(mCarPlace);
    SeatsBuilt();
}

template <class TFamily>
bool TLevelBase<TFamily>::Finished() const
{
    const TUserData* user = TUserData::GetInstance();
    return (!user || user->GetLevelTime() <= 0.0f) && !TFamily::EffectsHoldEnd() &&
           (!mQueue || mQueue->EmptyQueue()) &&
           std::none_of(mSeats.begin(), mSeats.end(), [](const TSeat* seat) { return seat->GetCustomer(); }) &&
           (!mQueue || !mQueue->GetCar()) && (!mTansy || !mTansy->HaveDirtyItems());
}

template <class TFamily>
void TLevelBase<TFamily>::ChangeCustomersMood(int d, bool withQueue)
{
    for (TSeat* seat : mSeats) {
        TCustomer* customer = seat->GetCustomer();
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

template <class TFamily>
void TLevelBase<TFamily>::DirectorDecreaseMood()
{
    for (TSeat* seat : mSeats)
        if (TCustomer* customer = seat->GetCustomer(); Staying(customer))
            customer->DecreaseMood(kDirectorMoodLoss);
}

template <class TFamily>
bool TLevelBase<TFamily>::OnMouseDown(const CV50::TPoint& point)
{
    // What lies under the press is read again: since the pointer last moved, a tutorial step
    // may have unlocked the object it rests on (or locked it).
    OnMouseMove(point);
    // The hint that waits for its reader teaches what comes next: a press on what its next step
    // opens is that step's first.
    if (!mPointed && mLesson && mLesson->WaitsForReader() &&
        ReachesWith(point, [this](const std::function<void()>& liftAll) { mLesson->OpenNext(liftAll); }) &&
        mLesson->Read())
        OnMouseMove(point);
    if (mPointed && mPointed == mQueue)
        mQueue->OnMouseDown();
    else if (!Press(mPointed) && mPointed && !mPointed->mLocked && mTansy)
        mTansy->AddObject(mPointed);
    else if (!mPointed && ReachesWith(point, [](const std::function<void()>& liftAll) { liftAll(); }))
        Play("audio/sfx/error.ogg");
    UpdateCursor();
    return true;
}

template <class TFamily>
bool TLevelBase<TFamily>::OnMouseUp(const CV50::TPoint&)
{
    // While a tutorial asks for a click ("count_wrong_clicks" is 1), every release counts on the
    // blackboard's "wrong_clicks"; the tutorial takes what it expected off when it reports.
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        if (blackboard->GetInt(CV50::str("count_wrong_clicks"), 0, contentNumber::kFlag) == 1)
            blackboard->SetInt(CV50::str("wrong_clicks"), blackboard->GetInt(CV50::str("wrong_clicks"), 0, contentNumber::kTally) + 1);
    if (mQueue)
        mQueue->OnMouseUp();
    mClickCursor = mOpenCursor = mGrabCursor = false;
    UpdateCursor();
    return true;
}

template <class TFamily>
void TLevelBase<TFamily>::UpdateCursor()
{
    const auto show = [this](bool& flag, const char* name) {
        if (flag)
            return;
        TResourceManager* resources = TResourceManager::GetInstance();
        CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
        if (resources && platform)
            platform->SetCursor(resources->GetCursor(CV50::str(name)), CV50::TPoint(1, 1));
        mGrabCursor = mOpenCursor = mClickCursor = mArrowCursor = false;
        flag = true;
    };
    if (mQueue && mQueue->CustomerGrabbed())
        show(mGrabCursor, "cursor/grab");
    else if (mQueue && mQueue->CustomerOver())
        show(mOpenCursor, "cursor/open");
    else if (!mPointed)
        show(mArrowCursor, "cursor/arrow");
    else
        show(mClickCursor, "cursor/click");
}

template <class TFamily>
void TLevelBase<TFamily>::DropChain()
{
    if (mTansy)
        mTansy->DropChain();
}

template <class TFamily>
TUserData* TLevelBase<TFamily>::BeginLevel()
{
    TUserData* user = levelStart::BeginLevel();
    if (user)
        TPlaceHolder::Create();
    return user;
}

template <class TFamily>
bool TLevelBase<TFamily>::PlayerActs() const
{
    return (mTansy && (mTansy->GetTarget() || !mTansy->GetChain().empty())) || (mQueue && mQueue->CustomerGrabbed());
}

template <class TFamily>
void TLevelBase<TFamily>::KeepLineFilled()
{
    const TUserData* user = TUserData::GetInstance();
    if (mQueue && mQueue->EmptyQueue() && user && user->mCurrentRecord.mApprenticeActive &&
        user->GetLevelTime() > 0.0f && !mDay.Held())
        mQueue->ForceCustomer(1);
}

template <class TFamily>
void TLevelBase<TFamily>::StepObjects(float dt)
{
    for (TObject* object : mObjects)
        object->Update(dt);
    for (TSeat* seat : mSeats)
        seat->Update(0.0f);
}

template <class TFamily>
void TLevelBase<TFamily>::EndFrame(float dt)
{
    TLevelEffects::Update();
    UpdateCursor();
    TUserData* user = TUserData::GetInstance();
    if (!user)
        return;
    user->mLevelTime = std::max(0.0f, user->mLevelTime - TDayClock::Share(dt));
    const unsigned score = user->GetLevelScore();
    if (!mExpertReached && score >= user->GetLevelExpert()) {
        mExpertReached = mGoalReached = true;
        Announce("expert_achieved", "audio/sfx/game_interface/expert.ogg");
    }
    if (!mGoalReached && score >= user->GetLevelGoal()) {
        mGoalReached = true;
        Announce("goal_achieved", "audio/sfx/game_interface/goal.ogg");
    }
}

template <class TFamily>
bool TLevelBase<TFamily>::FindPointed(const CV50::TPoint& point)
{
    if (mQueue)
        mQueue->OnMouseMove(point);
    if (mGrabCursor)
        return false;
    mPointed = nullptr;
    for (TObject* object : mObjects)
        if (TFamily::Hit(*object, point) && (!mPointed || object->GetLayer() > mPointed->GetLayer()))
            mPointed = object;
    return true;
}

template <class TFamily>
bool TLevelBase<TFamily>::ReachesWith(const CV50::TPoint& point,
                                      const std::function<void(const std::function<void()>& liftAll)>& open)
{
    std::vector<bool*> locks;
    for (TObject* object : mObjects)
        locks.push_back(&object->mLocked);
    if (mQueue)
        mQueue->AddLockFlags(locks);
    std::vector<char> kept;
    for (const bool* lock : locks)
        kept.push_back(*lock);
    open([&locks] {
        for (bool* lock : locks)
            *lock = false;
    });
    const bool reached = FindPointed(point) && mPointed;
    for (size_t i = 0; i < locks.size(); ++i)
        *locks[i] = kept[i] != 0;
    // A group the look found under the pointer keeps it while locked again.
    if (mQueue)
        mQueue->ForgetPointed();
    OnMouseMove(point);
    return reached;
}

template <class TFamily>
void TLevelBase<TFamily>::TakeDownObjects()
{
    mSeats.clear();
    mObjects.clear();
    mQueue = nullptr;
    mCarPlace = nullptr;
    mTansy = nullptr;
    mPointed = mHovered = nullptr;
    for (auto it = mOwned.rbegin(); it != mOwned.rend(); ++it)
        it->reset();
    mOwned.clear();
}

template <class TFamily>
bool TLevelBase<TFamily>::Staying(const TCustomer* customer)
{
    return customer &&
           (customer->GetState() < TCustomer::kLeaveHappy || customer->GetState() > TCustomer::kGone);
}

template <class TFamily>
void TLevelBase<TFamily>::Announce(const char* key, const char* sound)
{
    TFHFlyText::ShowMessage(key);
    Play(sound);
}

template <class TFamily>
void TLevelBase<TFamily>::Play(const char* sound)
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str(sound));
}
