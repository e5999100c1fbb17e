// TLevelBot: looking, choosing and dragging.
#include "levels/level_bot.h"

#include "levels/bot_mouse.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"

#include <algorithm>
#include <cmath>

namespace {

// How far around a seat's guest position its drop outline is looked for, and in what steps.
constexpr int kDropReach = 96;
constexpr int kDropStep = 4;
// Where on a standing guest the hand is tried: the middle of the body first, relative to where
// the guest stands (its feet).
const CV50::TPoint kBodyPoints[] = {{0, -65}, {0, -40}, {0, -90}, {-12, -65}, {12, -65}, {0, -20}, {0, -110}};

} // namespace

TLevelBot::TLevelBot(TLRLevel& level, TBotMouse& mouse) : mLevel(level), mMouse(mouse) {}

void TLevelBot::Step(float dt)
{
    if (dt <= 0.0f)
        return;
    mTime += dt;
    const TBotView view = TBotView::Look(mLevel, &mKinds);
    // Groups are remembered from when they were first seen standing ready.
    std::map<const TLRCustomerGroup*, float> seen;
    for (const TBotGroupView& group : view.line)
        if (group.ready) {
            const auto known = mFirstSeen.find(group.group);
            seen[group.group] = known != mFirstSeen.end() ? known->second : mTime;
        }
    mFirstSeen.swap(seen);
    if (!HandFree())
        return;
    if (!SeatAGroup(view) && !AnswerAtOnce(view) && view.heroine && !view.busy)
        Serve(view);
}

bool TLevelBot::AnswerAtOnce(const TBotView& view)
{
    for (const TBotKitchenView& seen : view.kitchen) {
        if (seen.role != TBotKitchenView::kRequest || !seen.atOnce)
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

void TLevelBot::Pressed()
{
    ++mClicks;
    mNextPress = mTime + kClickGap;
}

bool TLevelBot::SeatAGroup(const TBotView& view)
{
    // The group that has waited longest (furthest along the line) among those ready to go.
    const TBotGroupView* chosen = nullptr;
    std::vector<const TBotSeatView*> seats;
    for (const TBotGroupView& group : view.line) {
        if (!group.ready || mTime - mFirstSeen[group.group] < kReaction)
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

    CV50::TPoint grab;
    if (!HoverGroup(*chosen, grab))
        return false;
    mMouse.Press(grab);
    Pressed();
    TLRCustomerGroup& group = *chosen->group;
    // Over each candidate drop seat the preview shows where the members would sit: the one with
    // the most guests on seats of their colour is taken.
    CV50::TPoint best;
    int bestMatches = -1;
    for (const TBotSeatView* seat : seats) {
        CV50::TPoint drop;
        if (!DropPoint(seat->seat, drop))
            continue;
        mMouse.Move(drop);
        if (group.GetPreviewPlaces().size() != group.GetCustomers().size())
            continue;
        const int matches = ColourMatches(group);
        if (matches > bestMatches) {
            bestMatches = matches;
            best = drop;
        }
    }
    if (bestMatches < 0) {
        // Nothing took the group after all: it goes back to the line, and those seats wait.
        for (const TBotSeatView* seat : seats)
            mRefusedUntil[seat->seat] = mTime + kSeatRetry;
        mMouse.Release(grab);
        return true;
    }
    mMouse.Move(best);
    const std::vector<TLRCustomer*> members = group.GetCustomers();
    mMouse.Release(best);
    for (const TLRCustomerPlace* seat : mLevel.GetSeats())
        mSeated += std::count(members.begin(), members.end(), seat->GetCustomer()) > 0;
    return true;
}

std::vector<const TBotSeatView*> TLevelBot::ChooseSeats(const TBotView& view, const TBotGroupView& group) const
{
    struct TCandidate {
        const TBotSeatView* seat;
        int value;
    };
    std::vector<TCandidate> candidates;
    const auto usable = [this](const TBotSeatView* seat) {
        if (!seat || !seat->free)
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

int TLevelBot::ColourMatches(const TLRCustomerGroup& group)
{
    int matches = 0;
    const auto& members = group.GetCustomers();
    const auto& places = group.GetPreviewPlaces();
    for (size_t i = 0; i < members.size() && i < places.size(); ++i)
        matches += members[i]->GetColor() == places[i]->GetColor();
    return matches;
}

bool TLevelBot::DropPoint(const TLRCustomerPlace* seat, CV50::TPoint& point)
{
    const auto cached = mDropPoints.find(seat);
    if (cached != mDropPoints.end()) {
        point = cached->second;
        return seat->HitTestBBoxSitting(point);
    }
    // The middle of the points that only this seat's outline holds.
    const CV50::TVec2 centre = seat->GetCustomerPos();
    std::vector<CV50::TPoint> inside;
    for (int dy = -kDropReach; dy <= kDropReach; dy += kDropStep)
        for (int dx = -kDropReach; dx <= kDropReach; dx += kDropStep) {
            const CV50::TPoint p(int(centre.x) + dx, int(centre.y) + dy);
            if (!seat->HitTestBBoxSitting(p))
                continue;
            const auto& seats = mLevel.GetSeats();
            if (std::none_of(seats.begin(), seats.end(), [&](const TLRCustomerPlace* other) {
                    return other != seat && other->HitTestBBoxSitting(p);
                }))
                inside.push_back(p);
        }
    if (inside.empty())
        return false;
    long sx = 0, sy = 0;
    for (const CV50::TPoint& p : inside) {
        sx += p.x;
        sy += p.y;
    }
    const CV50::TPoint middle(int(sx / long(inside.size())), int(sy / long(inside.size())));
    point = *std::min_element(inside.begin(), inside.end(), [&](const CV50::TPoint& a, const CV50::TPoint& b) {
        const auto distance = [&](const CV50::TPoint& p) {
            return (p.x - middle.x) * (p.x - middle.x) + (p.y - middle.y) * (p.y - middle.y);
        };
        return distance(a) < distance(b);
    });
    mDropPoints[seat] = point;
    return true;
}

bool TLevelBot::HoverGroup(const TBotGroupView& group, CV50::TPoint& point)
{
    const TLRCustomerQueue* queue = mLevel.GetQueue();
    for (const TLRCustomer* member : group.group->GetCustomers())
        for (const CV50::TPoint& offset : kBodyPoints) {
            point = CV50::TPoint(int(std::lround(member->GetPosition().x)) + offset.x,
                                 int(std::lround(member->GetPosition().y)) + offset.y);
            mMouse.Move(point);
            if (queue && queue->CustomerOver() && group.group->GetOverCustomer() >= 0)
                return true;
        }
    return false;
}

TBotResult TLevelBot::Play(TLRLevelRunner& runner, long maxFrames)
{
    TBotResult result;
    TLRLevel* level = runner.GetLevel();
    if (!level)
        return result;
    TLevelMouse mouse(*level);
    TLevelBot bot(*level, mouse);
    for (; result.frames < maxFrames && !level->Finished(); ++result.frames) {
        bot.Step(TLRLevelRunner::kFrameTime);
        runner.Frame();
    }
    const TBotView view = TBotView::Look(*level);
    result.score = view.score;
    result.goal = view.goal;
    result.expert = view.expert;
    result.clicks = bot.GetClicks();
    result.seated = bot.GetSeated();
    result.finished = level->Finished();
    return result;
}
