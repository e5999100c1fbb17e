// TLevelBot: looking, choosing and dragging.
#include "levels/level_bot.h"

#include "levels/bot_mouse.h"
#include "render/animated_sprite.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/tansy.h"
#include "shell/user_data.h"

#include <algorithm>
#include <cmath>

TLevelBot::TLevelBot(TLRLevel& level, TMouseDoor& door) : mLevel(level), mDoor(door) {}

void TLevelBot::Step(float dt)
{
    if (dt <= 0.0f)
        return;
    mTime += dt;
    const bool dragging = mDragged && !mDoor.Free();
    mDoor.Step(dt);
    if (dragging && mDoor.Free())
        DragDone();
    if (mAsked && mDoor.Free())
        ClickDone();
    if (!mDoor.Free())
        return;
    TBotView view = TBotView::Look(mLevel, &mKinds);
    // What the player could not reach is out of the plans for a while.
    std::erase_if(view.seats, [this](const TBotSeatView& seat) { return GivenUp(seat.seat); });
    std::erase_if(view.orders, [this](const TBotOrderView& order) { return GivenUp(order.at); });
    std::erase_if(view.kitchen, [this](const TBotKitchenView& seen) { return GivenUp(seen.object); });
    mErrands.clear();
    if (const TLRTansy* tansy = mLevel.GetTansy()) {
        if (tansy->GetTarget())
            mErrands.push_back(tansy->GetTarget());
        mErrands.insert(mErrands.end(), tansy->GetChain().begin(), tansy->GetChain().end());
    }
    if (SeatAGroup(view) || AnswerAtOnce(view) || !view.heroine)
        return;
    // She is sent on once seen standing (and not sent already: the click that took this frame
    // made her busy before the door saw her again); a player who clicks ahead adds errands while
    // she walks.
    if ((mDoor.HeroineSeenIdle() && !view.busy) || (view.busy && int(mErrands.size()) <= mDoor.GetPace().queueAhead))
        Serve(view);
}

bool TLevelBot::AnswerAtOnce(const TBotView& view)
{
    for (const TBotKitchenView& seen : view.kitchen) {
        if (seen.role != TBotKitchenView::kRequest || !seen.atOnce || !mDoor.Seen(seen.object))
            continue;
        // The granny goes to answer it; the bubble stays up until she is there.
        const auto answered = mAnswered.find(seen.object);
        if (answered != mAnswered.end() && mTime - answered->second < kAnswerRetry)
            continue;
        mAnswered[seen.object] = mTime;
        return Send(seen.object);
    }
    return false;
}

bool TLevelBot::SeatAGroup(const TBotView& view)
{
    // The group that has waited longest (furthest along the line) among those seen ready.
    const TBotGroupView* chosen = nullptr;
    std::vector<const TBotSeatView*> seats;
    for (const TBotGroupView& group : view.line) {
        if (!group.ready || !mDoor.Seen(group.group))
            continue;
        if (chosen && group.place < chosen->place)
            continue;
        std::vector<const TBotSeatView*> fitting = ChooseSeats(view, group);
        if (fitting.empty())
            continue;
        chosen = &group;
        seats = std::move(fitting);
    }
    if (!chosen)
        return false;
    // From the first member's body to the chosen seat's chair.
    CV50::TRect body, chair;
    const TLRCustomer* member = chosen->group->GetCustomers().front();
    const TLRCustomerPlace* seat = seats.front()->seat;
    if (!TBotAim::Rect(member->GetBody(), body) || !TBotAim::Rect(seat->GetChairSprite(), chair) ||
        !mDoor.Drag(chosen->group, TBotAim::Try(body, 0), seat, TBotAim::Try(chair, 0)))
        return false;
    mDragged = chosen->group;
    mDragPresses = mDoor.GetPresses();
    mDraggedMembers.assign(chosen->group->GetCustomers().begin(), chosen->group->GetCustomers().end());
    mOffered.clear();
    for (const TBotSeatView* offered : seats)
        mOffered.push_back(offered->seat);
    return true;
}

void TLevelBot::DragDone()
{
    int seated = 0;
    for (const TLRCustomerPlace* seat : mLevel.GetSeats())
        seated += std::count(mDraggedMembers.begin(), mDraggedMembers.end(), seat->GetCustomer()) > 0;
    mSeated += seated;
    // Nothing took the group it carried: it went back to the line, and the seat it was dropped on
    // waits. (A drag the door dropped before its press carried nothing.)
    if (!seated && !mOffered.empty() && mDoor.GetPresses() > mDragPresses)
        mRefusedUntil[mOffered.front()] = mTime + kSeatRetry;
    mDragged = nullptr;
}

std::vector<const TBotSeatView*> TLevelBot::ChooseSeats(const TBotView& view, const TBotGroupView& group) const
{
    struct TCandidate {
        const TBotSeatView* seat;
        int value;
    };
    std::vector<TCandidate> candidates;
    const auto usable = [this](const TBotSeatView* seat) {
        if (!seat || !seat->free || !mDoor.Seen(seat->seat))
            return false;
        const auto refused = mRefusedUntil.find(seat->seat);
        return refused == mRefusedUntil.end() || refused->second <= mTime;
    };
    for (const TBotSeatView& seat : view.seats) {
        if (!usable(&seat))
            continue;
        // Tables are seats 1 and 2, 3 and 4 ...: odd seats pair with the next one.
        const TBotSeatView* partner = view.Seat(seat.number % 2 != 0 ? seat.number + 1 : seat.number - 1);
        int value = 0;
        if (group.size == 2) {
            if (!usable(partner) || seat.number % 2 == 0)
                continue; // a pair is offered each table once, from its odd seat
            value = 2 * ((seat.colour == group.colour) + (partner->colour == group.colour));
        } else if (group.size == 1) {
            value = 2 * (seat.colour == group.colour);
            // A single keeps whole tables free for pairs.
            if (!partner || !partner->free)
                value += 1;
        } else {
            continue; // tables seat two: a larger group never sits
        }
        candidates.push_back({&seat, value});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TCandidate& a, const TCandidate& b) { return a.value > b.value; });
    std::vector<const TBotSeatView*> seats;
    for (const TCandidate& candidate : candidates) {
        seats.push_back(candidate.seat);
        // A pair may be dropped on either seat of its table.
        if (group.size == 2)
            seats.push_back(view.Seat(candidate.seat->number + 1));
    }
    return seats;
}

TBotResult TLevelBot::Play(TLRLevelRunner& runner, const TPace& pace, uint32_t seed, long maxFrames)
{
    TBotResult result;
    TLRLevel* level = runner.GetLevel();
    if (!level)
        return result;
    TLevelMouse mouse(*level);
    TMouseDoor door(mouse, TBotSight::Of(*level), pace, seed);
    TLevelBot bot(*level, door);
    for (; result.frames < maxFrames && !level->Finished(); ++result.frames) {
        bot.Step(TLRLevelRunner::kFrameTime);
        runner.Frame();
    }
    return bot.Result(result.frames);
}

TBotResult TLevelBot::Result(long frames) const
{
    TBotResult result;
    const TBotView view = TBotView::Look(mLevel);
    result.score = view.score;
    result.goal = view.goal;
    result.expert = view.expert;
    result.clicks = GetClicks();
    result.seated = GetSeated();
    result.frames = frames;
    result.finished = mLevel.Finished();
    result.TakeLosses();
    return result;
}

void TBotResult::TakeLosses()
{
    if (const TUserData* user = TUserData::GetInstance()) {
        lost = int(user->GetCustomersLost());
        carsLost = user->mCurrentRecord.mCustomersLostOnDriveThrough;
    }
}
