// TStorage's per-frame update, removal and destruction; events firing their delegates; the
// singleton's published instance.
#include "core/str.h"
#include "framework/event.h"
#include "framework/singleton.h"
#include "framework/storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CV50::str;

namespace {

// An effect that counts its updates and deletions and finishes when told to.
class CountingFx {
public:
    // Static, so the count outlives the objects it counts; the fixture sets it back to 0 before
    // each test.
    static inline int deleted = 0;

    // Registers the new object with the storage, so a bare new is enough to enrol it. The storage
    // deletes what it holds, so instances must come from the heap.
    CountingFx() { TStorage<CountingFx>::Add(this); }
    virtual ~CountingFx() { ++deleted; }
    void Update()
    {
        ++updates;
        // The second request must not add a second entry: Remove would then delete the same object
        // twice.
        if (finish) { // asking twice in one frame
            TStorage<CountingFx>::RequestRemove(this);
            TStorage<CountingFx>::RequestRemove(this);
        }
    }

    int updates = 0;
    bool finish = false;
};

class RegistryTest : public testing::Test {
protected:
    void SetUp() override { CountingFx::deleted = 0; }
    // Deletes what a test leaves alive, such as the unfinished effect of the first test. The lists
    // are reached through static calls, so leftovers would show up in the next test's counts.
    void TearDown() override { TStorage<CountingFx>::DestroyAll(); }
};

TEST_F(RegistryTest, FinishedEffectsAreDeletedOnce)
{
    auto* a = new CountingFx;
    auto* b = new CountingFx;
    TStorage<CountingFx>::Remove(); // nothing pending: nothing changes
    EXPECT_EQ(TStorage<CountingFx>::Live().size(), 2u);

    // Only b asks to go. Its request, made while ForEach is running, puts it on the pending list
    // once; the deletion comes with Remove.
    b->finish = true;
    TStorage<CountingFx>::ForEach(&CountingFx::Update);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(TStorage<CountingFx>::Pending().size(), 1u);
    TStorage<CountingFx>::Remove();
    EXPECT_EQ(CountingFx::deleted, 1);
    EXPECT_EQ(TStorage<CountingFx>::Live().size(), 1u);
    EXPECT_TRUE(TStorage<CountingFx>::Pending().empty());

    // The survivor is still reached after the removal, so its count goes from 1 to 2.
    TStorage<CountingFx>::ForEach(&CountingFx::Update);
    EXPECT_EQ(a->updates, 2);
}

TEST_F(RegistryTest, DestroyAllDeletesAPendingObjectOnce)
{
    // The pointer need not be kept, because the constructor has already registered the object.
    new CountingFx;
    auto* pending = new CountingFx;
    TStorage<CountingFx>::RequestRemove(pending);
    TStorage<CountingFx>::DestroyAll();
    // One deletion for each of the two objects; 3 would mean that the pending one was deleted a
    // second time.
    EXPECT_EQ(CountingFx::deleted, 2);
    EXPECT_TRUE(TStorage<CountingFx>::Live().empty());
    EXPECT_TRUE(TStorage<CountingFx>::Pending().empty());
    // A pointer left on the pending list would be deleted again here, so the count has to stay at
    // 2.
    TStorage<CountingFx>::Remove();
    EXPECT_EQ(CountingFx::deleted, 2);
}

// A subscriber that records its calls in a shared log.
class EventListener {
public:
    // The log is held by reference so that several listeners write into one sequence, which shows
    // the order of their calls. It must outlive them.
    EventListener(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}
    virtual ~EventListener() = default;

    virtual void OnEvent() { mLog.push_back(mName); }
    // Logs the name and the argument together, as in "yes:plate", so a test sees both who was
    // asked and with what.
    bool Allow(str what)
    {
        mLog.push_back(mName + ":" + what.get_utf8());
        return mAnswer;
    }

    std::string mName;
    std::vector<std::string>& mLog;
    bool mAnswer = false;
};

// Subscribes another listener to the event the first time it is called.
class SubscribingEventListener : public EventListener {
public:
    SubscribingEventListener(std::vector<std::string>& log, Event0<void>& event, EventListener& late)
        : EventListener("A", log), mEvent(event), mLate(late)
    {
    }
    void OnEvent() override
    {
        EventListener::OnEvent();
        // Without this guard every firing would subscribe the late listener once more.
        if (!mDone)
            mEvent.Subscribe(MakeDelegate<EventListener, void>(&mLate, &EventListener::OnEvent));
        mDone = true;
    }

private:
    Event0<void>& mEvent;
    EventListener& mLate;
    bool mDone = false;
};

// The first firing runs A, B, C although A subscribes D during it. In the second D runs straight
// after A, ahead of B and C, so a late subscriber does not simply go to the end.
TEST(GameEvent, ASubscriberAddedWhileFiringRunsFromTheNextFiring)
{
    std::vector<std::string> log;
    Event0<void> event;
    event(); // no subscribers: nothing happens
    EventListener b("B", log), c("C", log), d("D", log);
    SubscribingEventListener a(log, event, d);
    // The list type is spelled out because &a points to a derived class, and a plain braced list
    // of mixed pointer types has no type to deduce.
    for (EventListener* l : std::initializer_list<EventListener*>{&a, &b, &c})
        event.Subscribe(MakeDelegate(l, &EventListener::OnEvent)); // virtual: A's override runs
    // A null delegate is accepted and ignored: the firing below calls just the three listeners.
    event.Subscribe(nullptr);

    event();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
    log.clear();
    event();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "D", "B", "C"}));

    event.clear();
    EXPECT_TRUE(event.empty());
    log.clear();
    event();
    EXPECT_TRUE(log.empty());
}

// A delegate that tells when it is deleted.
class WatchedDelegate : public MethodDelegate0<EventListener, void> {
public:
    WatchedDelegate(EventListener* listener, bool& deleted)
        : MethodDelegate0(listener, &EventListener::OnEvent), mDeleted(deleted)
    {
    }
    // The flag lives outside the delegate, so it can still be read once the delegate is gone.
    ~WatchedDelegate() override { mDeleted = true; }

private:
    bool& mDeleted;
};

// Leaves the event from inside its own call and takes another subscriber with it, as an
// object destroyed during a firing leaves from its destructor; logs whether its own delegate
// still lives at the end of its call.
class LeavingListener : public EventListener {
public:
    LeavingListener(std::vector<std::string>& log, Event0<void>& event, EventListener& other, bool& deleted)
        : EventListener("A", log), mEvent(event), mOther(other), mDeleted(deleted)
    {
    }
    void OnEvent() override
    {
        EventListener::OnEvent();
        // A freshly made delegate serves as the key: it equals the subscribed one by object and
        // method, though that one is a WatchedDelegate.
        mEvent.Unsubscribe(*MakeDelegate<EventListener, void>(this, &EventListener::OnEvent));
        mEvent.Unsubscribe(*MakeDelegate(&mOther, &EventListener::OnEvent));
        // Reached while the delegate that made this call is still running, so it must not have
        // been deleted by the Unsubscribe above.
        mLog.push_back(mDeleted ? "deleted" : "alive");
    }

private:
    Event0<void>& mEvent;
    EventListener& mOther;
    bool& mDeleted;
};

TEST(GameEvent, ASubscriberLeavesByEqualsAlsoWhileTheEventFires)
{
    std::vector<std::string> log;
    Event0<void> event;
    EventListener b("B", log), c("C", log), d("D", log);
    bool aDeleted = false;
    LeavingListener a(log, event, c, aDeleted);
    event.Subscribe(std::make_unique<WatchedDelegate>(&a, aDeleted));
    for (EventListener* l : {&b, &c, &d})
        event.Subscribe(MakeDelegate(l, &EventListener::OnEvent));

    event();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "alive", "B", "D"}))
        << "C left before its turn; A's delegate was not deleted while it ran";
    EXPECT_TRUE(aDeleted) << "deleted once the firing ended";

    // Outside a firing a delegate leaves at once; one that is not subscribed changes nothing.
    event.Unsubscribe(*MakeDelegate(&b, &EventListener::OnEvent));
    // C already left during the firing, so this is the case of a delegate that is not subscribed.
    event.Unsubscribe(*MakeDelegate(&c, &EventListener::OnEvent));
    log.clear();
    event();
    EXPECT_EQ(log, (std::vector<std::string>{"D"}));
}

TEST(GameEvent, ABoolEventReturnsTheLastResult)
{
    std::vector<std::string> log;
    Event1<bool, str> event;
    // With no subscriber there is no last result, and the event answers false.
    EXPECT_FALSE(event("plate"));

    EventListener yes("yes", log), no("no", log);
    yes.mAnswer = true;
    event.Subscribe(MakeDelegate(&yes, &EventListener::Allow));
    event.Subscribe(MakeDelegate(&no, &EventListener::Allow));
    // Both are asked, and the later false replaces the earlier true. With the reversed order below
    // giving true, the result is neither an "or" nor an "and" of the answers.
    EXPECT_FALSE(event("plate"));
    EXPECT_EQ(log, (std::vector<std::string>{"yes:plate", "no:plate"}));

    Event1<bool, str> reversed;
    reversed.Subscribe(MakeDelegate(&no, &EventListener::Allow));
    reversed.Subscribe(MakeDelegate(&yes, &EventListener::Allow));
    EXPECT_TRUE(reversed("cup"));
}

TEST(GameEvent, DelegatesCompareByObjectAndMethod)
{
    std::vector<std::string> log;
    EventListener a("A", log), b("B", log);
    auto first = MakeDelegate(&a, &EventListener::OnEvent);
    // Two separate delegate objects are equal when object and method match, which is what lets
    // Unsubscribe take a temporary.
    EXPECT_TRUE(first->equals(MakeDelegate(&a, &EventListener::OnEvent).get()));
    EXPECT_FALSE(first->equals(MakeDelegate(&b, &EventListener::OnEvent).get()));
    EXPECT_FALSE(first->equals(nullptr));
}

class SingletonLevel : public Singleton<SingletonLevel> {
public:
    int id = 0;
};

TEST(Singleton, TheNewestInstanceWinsAndAnyDestructionClears)
{
    EXPECT_EQ(SingletonLevel::GetInstance(), nullptr);
    auto first = std::make_unique<SingletonLevel>();
    first->id = 1;
    EXPECT_EQ(SingletonLevel::GetInstance()->id, 1);
    {
        // Constructing a second instance takes over the published pointer while the first still
        // lives.
        SingletonLevel second;
        second.id = 2;
        EXPECT_EQ(SingletonLevel::GetInstance(), &second);
    }
    // The first is still alive, yet it is not published again: destroying the second clears the
    // pointer instead of restoring the earlier one.
    EXPECT_EQ(SingletonLevel::GetInstance(), nullptr);
    first.reset();
    EXPECT_EQ(SingletonLevel::GetInstance(), nullptr);
}

} // namespace
