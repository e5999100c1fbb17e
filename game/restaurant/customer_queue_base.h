// TCustomerQueueBase: what the waiting line is in both restaurants, the pirate ship's
// (TPSCustomerQueue) and worlds 2 to 6's (TLRCustomerQueue): the level's arrival schedules (the
// guests on foot, the drive-through's cars), the line's slots with their positions and scales,
// which own the waiting groups and move them up over gaps, the drive-through car it owns until
// it is gone, the seats a dragged group may drop on, and the relays of the mouse, the mood and
// the tutorial's deny switches to everyone waiting. It is written over the family's object
// base, group, seat and car; the family reads its files, brings its guests and cars in its own
// way (its order codes, kinds and colours) and answers hit tests in its own object's terms.
// Main thread only.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/build_read.h"
#include "framework/content_number.h"
#include "framework/level_files.h"
#include "framework/level_numbers.h"
#include "framework/utils.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// One entry of an arrival schedule, named after the level file's attributes: a guest (the first
// of a group carries the group's size) or a car.
struct sCustomerInfo {
    int type = 0; // the guest kind, already converted from the file's code
    mutable int color = 0;
    int count = 0;
    int order[5] = {};
    float time = 0;              // the wait before this entry, from when it becomes the next
    mutable float countdown = 0; // the rest of that wait (not part of the order)
    float abs_time = 0;          // the sort key
    int bonus = 0;
    // The line it was read from, where the family keeps it.
    int line = 0;
    // Where the level element holds it: "line<fileLine>/customer<fileNumber>".
    int fileLine = 0;
    int fileNumber = 0;
    // Entries sort by abs_time only; equal keys keep file order (a multiset inserts after).
    bool operator<(const sCustomerInfo& other) const { return abs_time < other.abs_time; }
};

template <class TObjectBase, class TGroup, class TSeat, class TCar>
class TCustomerQueueBase : public TObjectBase {
public:
    using TSchedule = std::multiset<sCustomerInfo>;
    // The step of each attempt of ForceCustomer.
    static constexpr float kForceStep = 0.1f;
    // Lines 1 to 6 bring guests on foot; line 7 is the drive-through's.
    static constexpr int kCarLine = 7;
    static constexpr int kMaxEntriesPerLine = levelFiles::kGuestsPerLine;
    // The colours the schedule may bring; a higher one comes as this.
    static constexpr int kMaxEntryColour = 5;

    // Updates the car and deletes it once it is gone.
    void UpdateCars(float dt)
    {
        if (!mCar)
            return;
        mCar->Update(dt);
        if (mCar->GetState() == TCar::kGone)
            mCar.reset();
    }
    // The groups in line and those to come may drop on the seat; null is ignored.
    void AddCustomerPlace(TSeat* seat)
    {
        if (!seat)
            return;
        mPlaces.push_back(seat);
        for (const auto& group : mSlots)
            if (group)
                group->AddPlace(seat);
    }
    // The first seat whose drop outline holds the point, or null.
    TSeat* HitPlaces(const CV50::TPoint& point) const
    {
        for (TSeat* seat : mPlaces)
            if (seat->HitTestBBoxSitting(point))
                return seat;
        return nullptr;
    }
    // ---- the mouse, passed to every group while the game runs ----
    void OnMouseMove(const CV50::TPoint& point)
    {
        if (Paused())
            return;
        TSeat* seat = HitPlaces(point);
        for (const auto& group : mSlots)
            if (group)
                group->OnMouseMove(point, seat);
    }
    void OnMouseDown()
    {
        if (Paused())
            return;
        for (const auto& group : mSlots)
            if (group)
                group->OnMouseDown();
    }
    void OnMouseUp()
    {
        if (Paused())
            return;
        for (const auto& group : mSlots)
            if (group)
                group->OnMouseUp();
    }
    bool CustomerGrabbed() const
    {
        return !Paused() && std::any_of(mSlots.begin(), mSlots.end(),
                                        [](const auto& group) { return group && group->GetGrabCustomer() >= 0; });
    }
    bool CustomerOver() const
    {
        return !Paused() && std::any_of(mSlots.begin(), mSlots.end(),
                                        [](const auto& group) { return group && group->GetOverCustomer() >= 0; });
    }
    // Every slot is empty (the car does not count).
    bool EmptyQueue() const
    {
        return std::none_of(mSlots.begin(), mSlots.end(), [](const auto& group) { return bool(group); });
    }

    // ---- broadcasts to everyone waiting ----
    void ChangeCustomersMood(int hearts)
    {
        for (const auto& group : mSlots)
            if (group)
                group->ChangeCustomersMood(hearts);
        if (mCar) {
            if (hearts > 0)
                mCar->IncreaseMood(hearts, false);
            else
                mCar->DecreaseMood(-hearts);
        }
    }
    void SetCustomersDenyDecreaseMood(bool deny)
    {
        for (const auto& group : mSlots)
            if (group)
                group->SetDenyDecreaseMood(deny);
    }
    void SetCustomersDenyOrder(bool deny)
    {
        for (const auto& group : mSlots)
            if (group)
                group->SetDenyOrder(deny);
    }

    // The locks of the groups in line and of the car (a tutorial holds them there): the level
    // looks at what a press would reach with them lifted, and puts them back.
    void AddLockFlags(std::vector<bool*>& flags)
    {
        for (const auto& group : mSlots)
            if (group)
                flags.push_back(&group->mLocked);
        if (mCar)
            flags.push_back(&mCar->mLocked);
    }
    // Every group forgets the guest it marked under the pointer: a look with the locks lifted
    // marks one that a locked group keeps.
    void ForgetPointed()
    {
        for (const auto& group : mSlots)
            if (group)
                group->ResetOverCustomer();
    }

    // The drive-through car, or null.
    TCar* GetCar() const { return mCar.get(); }
    int GetSlotCount() const { return int(mSlots.size()); }
    // The group in the slot (0 is the newest), or null.
    TGroup* GetSlot(int slot) const { return slot >= 0 && slot < GetSlotCount() ? mSlots[size_t(slot)].get() : nullptr; }
    const TSchedule& GetSchedule() const { return mSchedule; }
    const TSchedule& GetCarSchedule() const { return mCarSchedule; }
    // The entry counting down, or null once the schedule is used up.
    const sCustomerInfo* GetNextEntry() const { return mNextEntry == mSchedule.end() ? nullptr : &*mNextEntry; }
    const sCustomerInfo* GetNextCarEntry() const
    {
        return mNextCarEntry == mCarSchedule.end() ? nullptr : &*mNextCarEntry;
    }
    // The first of the next count guests the line brings that orders nothing (order_1 to order_3
    // all 0), or null when each of them orders something.
    const sCustomerInfo* NextGuestOrderingNothing(size_t count) const
    {
        for (auto entry = mNextEntry; entry != mSchedule.end() && count > 0; ++entry, --count)
            if (FirstOrder(*entry) < 0)
                return &*entry;
        return nullptr;
    }

protected:
    using TReadInt = std::function<int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)>;
    using TReadFloat = std::function<float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)>;

    // Empties the schedules and reads every "customer<k>" of the level element's "line1" to
    // "line7" (none: nothing) in file order with the family's readers and the ranges of the level
    // check's table (levelNumbers), its type still the file's code; keep(entry, line, k) puts it
    // in a schedule or leaves it out. The next entries are then the schedules' first.
    template <class TKeep>
    void ReadSchedules(const TiXmlElement* level, const TReadInt& readInt, const TReadFloat& readFloat, TKeep keep)
    {
        mSchedule.clear();
        mCarSchedule.clear();
        for (int line = 1; level && line <= kCarLine; ++line) {
            const TiXmlElement* lineElement = buildRead::OptionalChild(level, CV50::str::getFormatted("line%d", line));
            for (int k = 1; lineElement && k <= kMaxEntriesPerLine; ++k) {
                const TiXmlElement* element =
                    buildRead::OptionalChild(lineElement, CV50::str::getFormatted("customer%d", k));
                if (!element)
                    break;
                using namespace levelNumbers;
                const auto number = [&](const sNumber& n) { return readInt(element, n.mName, n.mRange); };
                const auto seconds = [&](const sNumber& n) { return readFloat(element, n.mName, n.mRange); };
                sCustomerInfo entry;
                entry.type = number(kGuestType);
                entry.color = number(kGuestColour);
                entry.count = number(kGuestCount);
                for (int order = 0; order < 5; ++order)
                    entry.order[order] = readInt(element, CV50::str::getFormatted("order_%d", order + 1).get_utf8(),
                                                 kGuestOrder.mRange);
                entry.time = seconds(kGuestTime);
                entry.countdown = entry.time;
                entry.abs_time = seconds(kGuestAbsTime);
                entry.bonus = number(kGuestBonus);
                entry.fileLine = line;
                entry.fileNumber = k;
                keep(entry, line, k);
            }
        }
        mNextEntry = mSchedule.begin();
        mNextCarEntry = mCarSchedule.begin();
    }
    // Every guest kind the schedules bring (the file's codes converted), and every car's, judged
    // once as the level is built, so that what a guest or car first coming mid-level reads is
    // read before the first frame: judge(kind, car) reads what the family's guest or car of the
    // kind reads of its files.
    using TJudgeKind = std::function<void(int kind, bool car)>;
    void NeedKinds(const TJudgeKind& judge) const
    {
        std::set<std::pair<int, bool>> judged;
        for (const TSchedule* schedule : {&mSchedule, &mCarSchedule})
            for (const sCustomerInfo& entry : *schedule)
                if (const std::pair<int, bool> kind(entry.type, schedule == &mCarSchedule); judged.insert(kind).second)
                    judge(kind.first, kind.second);
    }
    // The places of the line in the root of its file, numbered from 1, each a place on the board.
    static void NeedPlaces(const TiXmlElement* root, int places)
    {
        for (int place = 1; root && place <= places; ++place)
            buildRead::BoardPlace(root, CV50::str::getFormatted("pos_x%d", place).get_utf8(),
                                  CV50::str::getFormatted("pos_y%d", place).get_utf8());
    }
    // The entry's element below the level element, "line<l>/customer<k>", and with an order (1 to
    // 5) that order's attribute, ".../order_<order>".
    static CV50::str EntryElement(const sCustomerInfo& entry, int order = 0)
    {
        const CV50::str element = CV50::str::getFormatted("line%d/customer%d", entry.fileLine, entry.fileNumber);
        return order ? element + CV50::str::getFormatted("/order_%d", order) : element;
    }
    // The guest's order: the first of order_1 to order_3 written (its index), or -1 for none.
    static int FirstOrder(const sCustomerInfo& entry)
    {
        for (int order = 0; order < 3; ++order)
            if (entry.order[order] != 0)
                return order;
        return -1;
    }
    // The game clock stands still.
    static bool Paused()
    {
        TUtils* utils = TUtils::GetInstance();
        return utils && utils->GetTimer(TUtils::kGameTimer).IsPaused();
    }
    // The line's slots, empty.
    void InitSlots(std::vector<CV50::TVec2> positions, std::vector<float> scales)
    {
        mSlotPositions = std::move(positions);
        mSlotScales = std::move(scales);
        mSlots.clear();
        mSlots.resize(mSlotPositions.size());
    }
    // Stands the group (or none) in the slot, at the slot's place and scale.
    void PlaceInSlot(int slot, std::unique_ptr<TGroup> group)
    {
        if (group) {
            group->SetQueuePosition(mSlotPositions[size_t(slot)]);
            group->SetQueueScale(mSlotScales[size_t(slot)]);
        }
        mSlots[size_t(slot)] = std::move(group);
    }
    // Before a new group comes into slot 0: every group with a free slot behind it moves back.
    void MakeRoomAtFront()
    {
        for (int slot = GetSlotCount() - 1; slot >= 1; --slot)
            if (!mSlots[size_t(slot)] && mSlots[size_t(slot - 1)])
                PlaceInSlot(slot, std::move(mSlots[size_t(slot - 1)]));
    }
    // A run of groups behind a gap moves up one slot per frame.
    void CloseGaps()
    {
        for (int slot = 1; slot < GetSlotCount(); ++slot)
            if (!mSlots[size_t(slot - 1)] && mSlots[size_t(slot)])
                PlaceInSlot(slot - 1, std::move(mSlots[size_t(slot)]));
    }
    // The front group first: the first the family's hit(group) marks keeps the pointer, the
    // groups behind it forget theirs.
    template <class THit>
    bool HitGroups(THit hit)
    {
        bool hitOne = false;
        for (auto group = mSlots.rbegin(); group != mSlots.rend(); ++group) {
            if (!*group)
                continue;
            if (hitOne)
                (*group)->ResetOverCustomer();
            else
                hitOne = hit(**group);
        }
        return hitOne;
    }

    std::vector<CV50::TVec2> mSlotPositions;
    std::vector<float> mSlotScales;
    std::vector<std::unique_ptr<TGroup>> mSlots;
    TSchedule mSchedule;
    typename TSchedule::iterator mNextEntry = mSchedule.end();
    TSchedule mCarSchedule;
    typename TSchedule::iterator mNextCarEntry = mCarSchedule.end();
    std::vector<TSeat*> mPlaces;
    std::unique_ptr<TCar> mCar;
};
