// Event0, Event1: multicast events with no argument or one. Subscribers are called in the
// order they subscribed; a subscriber leaves by Unsubscribe (an object going away must, so the
// event never reaches it) or all at once by clear(). The event owns its delegates.
#pragma once
#include "framework/delegate.h"

#include <iterator>
#include <list>
#include <memory>
#include <type_traits>
#include <utility>

// The shared half of both events: the subscriber list and the list still to call while firing.
template <class Delegate>
class TEventList {
public:
    TEventList() = default;
    TEventList(const TEventList&) = delete;
    TEventList& operator=(const TEventList&) = delete;

    // A null delegate is not added.
    void Subscribe(std::unique_ptr<Delegate> delegate)
    {
        if (delegate)
            mSubscribers.push_back(std::move(delegate));
    }
    // Removes and deletes the delegates equal to the given one (same object and method). While
    // the event fires a removed delegate is not called later in that firing, and one that is
    // running is deleted only once the firing is over.
    void Unsubscribe(const Delegate& delegate)
    {
        for (auto* list : {&mSubscribers, &mDispatch})
            for (auto it = list->begin(); it != list->end();) {
                auto next = std::next(it);
                if ((*it)->equals(&delegate)) {
                    if (mFiring > 0)
                        mRetired.splice(mRetired.end(), *list, it);
                    else
                        list->erase(it);
                }
                it = next;
            }
    }
    // Not while the event fires.
    void clear()
    {
        mSubscribers.clear();
        mDispatch.clear();
    }
    bool empty() const { return mSubscribers.empty() && mDispatch.empty(); }

protected:
    // Calls call(delegate) on every subscriber and returns the last result (R{} when there are
    // none). A delegate subscribed during the firing is called from the next firing on, in its
    // place after the ones already called: [A, B, C] where A adds D fires A, B, C, then A, D, B, C.
    template <class R, class Call>
    R Fire(Call call)
    {
        if (mSubscribers.empty())
            return R();
        mDispatch.swap(mSubscribers);
        TFiring firing(*this);
        if constexpr (std::is_void_v<R>) {
            while (!mDispatch.empty())
                call(*Next());
        } else {
            R result{};
            while (!mDispatch.empty())
                result = call(*Next());
            return result;
        }
    }

private:
    // Counts a firing under way; the last one to end deletes the delegates removed meanwhile.
    class TFiring {
    public:
        explicit TFiring(TEventList& event) : mEvent(event) { ++mEvent.mFiring; }
        ~TFiring()
        {
            if (--mEvent.mFiring == 0)
                mEvent.mRetired.clear();
        }
        TFiring(const TFiring&) = delete;
        TFiring& operator=(const TFiring&) = delete;

    private:
        TEventList& mEvent;
    };

    // Moves the next delegate back to the subscribers before it runs.
    Delegate* Next()
    {
        mSubscribers.splice(mSubscribers.end(), mDispatch, mDispatch.begin());
        return mSubscribers.back().get();
    }

    std::list<std::unique_ptr<Delegate>> mDispatch;
    std::list<std::unique_ptr<Delegate>> mSubscribers;
    // Delegates unsubscribed during a firing, kept alive until it ends.
    std::list<std::unique_ptr<Delegate>> mRetired;
    int mFiring = 0;
};

template <class R>
class Event0 : public TEventList<iDelegate0<R>> {
public:
    R operator()()
    {
        return this->template Fire<R>([](iDelegate0<R>& d) { return d.invoke(); });
    }
};

template <class R, class A>
class Event1 : public TEventList<iDelegate1<R, A>> {
public:
    // Each delegate gets its own copy of the argument.
    R operator()(A arg)
    {
        return this->template Fire<R>([&arg](iDelegate1<R, A>& d) { return d.invoke(arg); });
    }
};
