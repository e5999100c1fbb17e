// TCustomerGroupBase: the rules every group of guests follows in both restaurants, the pirate
// ship's (TPSCustomerGroup) and worlds 2 to 6's (TLRCustomerGroup). A group stands in one slot of
// the waiting line; the player picks it up by one member and drags it over the tables: over
// seats that fit, the members preview seated there; released over a preview they are seated
// for good, anywhere else they go back to the line in arrival order. While no fitting seat is
// under the mouse a hint above it says why. The queue creates, feeds, updates and deletes the
// group; the seats take the members over on a drop.
// It is written over the family's object base, guest and seat. What differs between the two
// families is the family's row of sGroupSeating and the hooks at the end of the class; the
// family reads the members' spacing (Init) and answers hit tests in its own object's terms.
// Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/fx_support.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "restaurant/customer_base.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <vector>

// Where the families seat a dragged group differently.
struct sGroupSeating {
    // The seats of the members after the held one go in front of the arrangement, not behind
    // it: a new arrangement of a pair lists the partner seat first.
    bool followersInFront = false;
    // The first seat of the level has no previous seat, whatever its number.
    bool firstSeatHasNoPrev = false;
    // A release hides the hint; otherwise it stays until the next mouse move.
    bool releaseHidesHints = true;
};

// The hidden label of a group's hint (TCustomerGroupBase::eHint) from the string table.
std::shared_ptr<TSpriteText> NewGroupHint(int hint);

template <class TObjectBase, class TCustomer, class TSeat>
class TCustomerGroupBase : public TObjectBase {
public:
    // The hints, in the order of their string keys.
    enum eHint : int { kHintOneSeat, kHintTwoSeats, kHintClearDishes, kHintNumber, kHints };

    explicit TCustomerGroupBase(const sGroupSeating& seating) : mSeating(seating)
    {
        for (int hint = 0; hint < kHints; ++hint) {
            mHints[hint] = NewGroupHint(hint);
            fx::AddSprite(mHints[hint]);
        }
        if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
            holder->MarkDirty();
    }
    ~TCustomerGroupBase() override
    {
        for (TCustomer* customer : mPattern)
            delete customer;
        for (const auto& hint : mHints)
            fx::RemoveSprite(hint);
    }

    void Update(float dt) override
    {
        for (TCustomer* customer : mCustomers)
            customer->Update(dt);
        if (CustomersLeave())
            SetStateForCurrPlates(TSeat::kChairFree, true);
    }
    virtual void SetScale(float scale)
    {
        for (TCustomer* customer : mCustomers)
            customer->SetScale(scale);
    }

    // The group owns the members it holds until they are seated; null is ignored.
    void AddCustomer(TCustomer* customer)
    {
        if (!customer)
            return;
        mCustomers.push_back(customer);
        mPattern.push_back(customer);
        mGrabPattern.push_back(customer);
        for (TCustomer* member : mCustomers)
            member->mGroupSize = int(mCustomers.size());
    }
    void AddPlace(TSeat* seat)
    {
        if (seat)
            mPlaces.push_back(seat);
    }
    void SetQueuePosition(const CV50::TVec2& position)
    {
        mQueuePosition = position;
        SetPositionAndLayer();
    }
    void SetQueueScale(float scale)
    {
        mQueueScale = scale;
        SetPositionAndLayer();
    }

    void ResetOverCustomer()
    {
        mOverCustomer = -1;
        for (auto customer = mCustomers.rbegin(); customer != mCustomers.rend(); ++customer)
            (*customer)->SetOver(false);
    }
    // The member under the pointer leads; the others keep their order.
    void OnMouseDown()
    {
        if (mOverCustomer < 0 || mOverCustomer >= int(mCustomers.size()))
            return;
        MoveMember(mOverCustomer, 0);
        mGrabPattern = mCustomers;
        mOverCustomer = -1;
        mGrabCustomer = 0;
        SetPositionAndLayer();
    }
    // The seat is the one whose drop outline holds the point, or null.
    void OnMouseMove(const CV50::TPoint& point, TSeat* seat)
    {
        mDragPosition = CV50::TVec2(float(point.x), float(point.y));
        // The hint box is 300 by 200, centred 70 pixels above the pointer.
        for (const auto& hint : mHints) {
            hint->mLeft = int(mDragPosition.x - 150);
            hint->mTop = int(mDragPosition.y - 170);
            hint->mRight = int(mDragPosition.x + 150);
            hint->mBottom = int(mDragPosition.y + 30);
        }
        HideHints();
        if (mGrabCustomer < 0)
            return;
        if (!seat || CustomersLeave()) {
            SetStateForCurrPlates(TSeat::kChairFree, true);
            FillCustomersFromGrabPattern();
            if (!CustomersLeave())
                SetCustomersState(TCustomerBase::kWait);
        } else if (CustomersSeating(seat)) {
            SetCustomersState(TCustomerBase::kPreview);
        } else {
            FillCustomersFromGrabPattern();
            SetCustomersState(TCustomerBase::kWait);
            eHint hint = kHintTwoSeats;
            if (mNeedNumber)
                hint = kHintNumber;
            else if (mCustomers.size() == 1)
                hint = mClearDishes ? kHintClearDishes : kHintOneSeat;
            mHints[hint]->SetVisible(true);
        }
        SetPositionAndLayer();
    }
    void OnMouseUp()
    {
        if (mGrabCustomer < 0 || mCurrPlates.empty() || CustomersLeave()) {
            mGrabCustomer = mOverCustomer = -1;
            SetStateForCurrPlates(TSeat::kChairFree, true);
            FillCustomersFromPattern();
            if (mSeating.releaseHidesHints)
                HideHints();
            SetPositionAndLayer();
            return;
        }
        for (size_t k = 0; k < mCustomers.size() && k < mCurrPlates.size(); ++k) {
            mCurrPlates[k]->SetCustomer(mCustomers[k]);
            UpdateNeighbours();
        }
        mGrabCustomer = mOverCustomer = -1;
        // The seats own the members now.
        mPattern.clear();
        if (mSeating.releaseHidesHints)
            HideHints();
        SetStateForCurrPlates(TSeat::kChairTaken, true);
    }

    // Seated, or gone from the line.
    bool NeedDelete() const
    {
        return mPattern.empty() || std::any_of(mPattern.begin(), mPattern.end(), [](const TCustomer* customer) {
                   return customer->GetState() == TCustomerBase::kGone;
               });
    }
    // A member leaves the line angry.
    bool CustomersLeave() const
    {
        return std::any_of(mCustomers.begin(), mCustomers.end(),
                           [](const TCustomer* customer) { return customer->GetState() == TCustomerBase::kLeaveLine; });
    }
    void SetCustomersState(int state)
    {
        for (TCustomer* customer : mCustomers)
            if (customer->GetState() != state)
                customer->SetState(state);
    }
    void SetStateForCurrPlates(int chairState, bool clear)
    {
        for (TSeat* seat : mCurrPlates)
            seat->SetChairState(chairState);
        if (clear)
            mCurrPlates.clear();
    }
    void FillCustomersFromPattern() { mCustomers = mPattern; }
    void FillCustomersFromGrabPattern()
    {
        mCustomers = mGrabPattern;
        mGrabCustomer = 0;
    }

    // A seat's table partner in the level's seat list (seats 2k-1 and 2k share a table), or null.
    TSeat* GetNextPlace(TSeat* seat) const
    {
        const auto found = std::find(mPlaces.begin(), mPlaces.end(), seat);
        if (!seat || found == mPlaces.end())
            return nullptr;
        if (seat->GetNumber() % 2 != 0)
            return found + 1 != mPlaces.end() ? *(found + 1) : nullptr;
        return found != mPlaces.begin() ? *(found - 1) : nullptr;
    }
    TSeat* GetPrevPlace(TSeat* seat) const
    {
        if (mSeating.firstSeatHasNoPrev && !mPlaces.empty() && mPlaces.front() == seat)
            return nullptr;
        return GetNextPlace(seat);
    }
    // The drop test: true when every member has a free seat around this one, which then shows
    // the members seated as a preview.
    bool CustomersSeating(TSeat* seat)
    {
        mClearDishes = false;
        mNeedNumber = false;
        if (seat->GetCustomer()) {
            mClearDishes = WaitsForClearing(*seat);
            SetStateForCurrPlates(TSeat::kChairFree, true);
            return false;
        }
        const auto found = std::find(mCurrPlates.begin(), mCurrPlates.end(), seat);
        if (found == mCurrPlates.end())
            SetStateForCurrPlates(TSeat::kChairFree, true);
        if (!mCurrPlates.empty()) {
            // The seat is in the preview: the held member moves onto it.
            const int k = int(found - mCurrPlates.begin());
            MoveMember(mGrabCustomer, k);
            mGrabCustomer = k;
            SetStateForCurrPlates(TSeat::kChairTaken, false);
            return true;
        }

        // A seat is free for member i when nobody sits there, it is not already taken by
        // another member of this preview, and the member has no line number or that seat's.
        const auto fits = [this](TSeat* place, int i) {
            if (!place || place->GetCustomer() || std::find(mCurrPlates.begin(), mCurrPlates.end(), place) != mCurrPlates.end())
                return false;
            const int line = mCustomers[i]->mLine;
            if (line != 0 && line != place->GetNumber()) {
                mNeedNumber = true;
                return false;
            }
            return true;
        };
        const auto fail = [this] {
            SetStateForCurrPlates(TSeat::kChairFree, true);
            return false;
        };
        TSeat* last = seat;
        for (int i = mGrabCustomer - 1; i >= 0; --i) {
            last = GetPrevPlace(last);
            if (!fits(last, i))
                return fail();
            mCurrPlates.push_front(last);
        }
        if (!fits(seat, mGrabCustomer))
            return fail();
        mCurrPlates.push_back(seat);
        last = seat;
        for (int i = mGrabCustomer + 1; i < int(mCustomers.size()); ++i) {
            last = GetNextPlace(last);
            if (!fits(last, i))
                return fail();
            if (mSeating.followersInFront)
                mCurrPlates.push_front(last);
            else
                mCurrPlates.push_back(last);
        }
        SetStateForCurrPlates(TSeat::kChairTaken, false);
        return true;
    }
    // In line, at the pointer, or on the preview seats.
    void SetPositionAndLayer()
    {
        for (size_t i = 0; i < mCustomers.size(); ++i) {
            TCustomer* customer = mCustomers[i];
            const float step = float(i);
            if (mGrabCustomer < 0) {
                PlaceMember(*customer, mQueuePosition + mQueueOffset * step);
                customer->SetLayer(int(mQueuePosition.y) + 3 * int(i));
                customer->ShowMood(i == 0);
            } else if (i >= mCurrPlates.size()) {
                PlaceMember(*customer, mDragPosition + mDragOffset * step);
                customer->SetLayer(TSpriteHolder::kDragLayer + 3 * int(i));
                customer->ShowMood(true);
            } else {
                customer->SetLeftDir(mCurrPlates[i]->IsMirrored());
                PlaceMember(*customer, mCurrPlates[i]->GetCustomerPos());
                customer->SetLayer(mCurrPlates[i]->GetCustomerLayer());
                customer->ShowMood(true);
            }
        }
        if (mGrabCustomer < 0) {
            SetScale(mQueueScale);
            for (TCustomer* customer : mCustomers)
                customer->SetLeftDir(false);
        } else {
            SetScale(1);
        }
    }

    // ---- broadcasts to the members ----
    // Members who have left the table take no more mood.
    void ChangeCustomersMood(int hearts)
    {
        for (TCustomer* customer : mCustomers) {
            if (LeftTheTable(*customer))
                continue;
            if (hearts > 0)
                customer->IncreaseMood(hearts, false);
            else
                customer->DecreaseMood(-hearts);
        }
    }
    void SetDenyDecreaseMood(bool deny)
    {
        for (TCustomer* customer : mCustomers)
            customer->mDenyDecreaseMood = deny;
    }
    void SetDenyOrder(bool deny)
    {
        for (TCustomer* customer : mCustomers)
            customer->mDenyOrder = deny;
    }
    bool DirectorNoiseStarted() const
    {
        return std::any_of(mCustomers.begin(), mCustomers.end(),
                           [](const TCustomer* customer) { return customer->DirectorNoiseStarted(); });
    }
    void DirectorNoiseProcessed()
    {
        for (TCustomer* customer : mCustomers)
            customer->DirectorNoiseProcessed();
    }
    void DirectorDecreaseMood()
    {
        for (TCustomer* customer : mCustomers)
            customer->DirectorDecreaseMood();
    }

    const std::vector<TCustomer*>& GetCustomers() const { return mCustomers; }
    const std::deque<TSeat*>& GetCurrPlates() const { return mCurrPlates; }
    int GetOverCustomer() const { return mOverCustomer; }
    int GetGrabCustomer() const { return mGrabCustomer; }
    // The hint shown, or -1.
    int GetShownHint() const
    {
        for (int hint = 0; hint < kHints; ++hint)
            if (mHints[hint]->IsVisible())
                return hint;
        return -1;
    }
    const TSpriteText& GetHint(eHint hint) const { return *mHints[hint]; }

protected:
    static bool LeftTheTable(const TCustomer& customer)
    {
        return customer.GetState() >= TCustomerBase::kLeaveHappy && customer.GetState() <= TCustomerBase::kGone;
    }
    // Marks the member under the point, the later one in the order first where members overlap;
    // false while locked. hit(member) is the family's hit test of a guest.
    template <class THit>
    bool HitMembers(THit hit)
    {
        if (this->mLocked)
            return false;
        mOverCustomer = -1;
        for (int i = int(mCustomers.size()) - 1; i >= 0; --i) {
            if (mOverCustomer < 0) {
                if (hit(*mCustomers[i]))
                    mOverCustomer = i;
            } else {
                mCustomers[i]->SetOver(false);
            }
        }
        return mOverCustomer >= 0;
    }

    // ---- what each family does its own way ----
    virtual void PlaceMember(TCustomer& member, const CV50::TVec2& position) = 0;
    // The seat's guest has left a table to clear.
    virtual bool WaitsForClearing(const TSeat& seat) const = 0;
    // After each member is seated: the seats' registry renews the neighbour links.
    virtual void UpdateNeighbours() = 0;

    // The spacing of members in line and while dragged, read by the family's Init.
    CV50::TVec2 mQueueOffset;
    CV50::TVec2 mDragOffset;

private:
    void HideHints()
    {
        for (const auto& hint : mHints)
            hint->SetVisible(false);
    }
    void MoveMember(int from, int to)
    {
        for (; from > to; --from)
            std::swap(mCustomers[from], mCustomers[from - 1]);
        for (; from < to; ++from)
            std::swap(mCustomers[from], mCustomers[from + 1]);
    }

    const sGroupSeating mSeating;
    std::vector<TCustomer*> mCustomers;
    // Owned: the members in their line order; emptied when the group is seated.
    std::vector<TCustomer*> mPattern;
    // The order since the pick-up, the held member first.
    std::vector<TCustomer*> mGrabPattern;
    std::vector<TSeat*> mPlaces;
    // The seats the group would take if released now, member k on the k-th.
    std::deque<TSeat*> mCurrPlates;
    CV50::TVec2 mQueuePosition;
    CV50::TVec2 mDragPosition;
    int mOverCustomer = -1;
    int mGrabCustomer = -1;
    float mQueueScale = 1;
    std::array<std::shared_ptr<TSpriteText>, kHints> mHints;
    bool mClearDishes = false;
    bool mNeedNumber = false;
};
