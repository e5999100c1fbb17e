// TBotTrace: the level's state written out block by block.
#include "levels/bot_trace.h"

#include "framework/game_tags.h"
#include "framework/utils.h"
#include "levels/bot_view.h"
#include "levels/level_bot.h"
#include "restaurant/apprentice.h"
#include "restaurant/car.h"
#include "restaurant/car_place.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"
#include "restaurant/tansy.h"

#include <algorithm>
#include <string>

namespace {

// Keeps a running clock of game time and prints two sorts of record from it: a line for each new
// errand of the heroine, and a block with the whole state at a fixed interval. Watch has to be
// called once per frame, since it adds up the time itself and finds new errands by comparing with
// the list it kept from the frame before. Block takes the kitchen, the line and the clock from a
// TBotView and reads the rest from the level directly. The small functions turn objects and orders
// into short text.
std::string Products(const TLROrder& order)
{
    std::string text;
    for (const eProduct product : order)
        text += (text.empty() ? "" : "+") + std::string(Tags<eProduct>::ms_tag_table.getTag(product).get_utf8());
    return text.empty() ? "-" : text;
}

// An object by its kind and its control point, the same in every block.
std::string Name(const TLRObject* object)
{
    if (!object)
        return "null";
    // The product place and the blender report kinds no file names.
    const eObjectID kind = object->GetObjectID();
    std::string name = kind == 21 ? "place" : kind == 22 ? "blender" : Tags<eObjectID>::ms_tag_table.getTag(kind).get_utf8();
    // The cell tells two objects of one kind apart; seat 3 with its control point at 5,7 ends in
    // "#3@5,7".
    const CV50::TPoint& cell = object->GetControlPoint();
    if (const auto* seat = dynamic_cast<const TLRCustomerPlace*>(object))
        name += "#" + std::to_string(seat->GetNumber());
    return name + "@" + std::to_string(cell.x) + "," + std::to_string(cell.y);
}

// The target comes first, then the chain in its order; with neither, the text is "null [ ]".
std::string Names(const TLRObject* target, const std::list<TLRObject*>& chain)
{
    std::string text = Name(target) + " [";
    for (const TLRObject* object : chain)
        text += " " + Name(object);
    return text + " ]";
}

} // namespace

void TBotTrace::Watch(const TLRLevel& level, float frameTime)
{
    mTime += frameTime;
    if (const TLRTansy* tansy = level.GetTansy()) {
        // The target goes in front of the chain, so the last entry is the newest errand. When A of
        // A, B is finished the list shrinks to B: its end is the same and it is no longer, so no
        // line is written.
        std::vector<const TLRObject*> errands(tansy->GetChain().begin(), tansy->GetChain().end());
        if (tansy->GetTarget())
            errands.insert(errands.begin(), tansy->GetTarget());
        // A new object at the chain's end is a click that took.
        if (!errands.empty() && (mErrands.empty() || errands.back() != mErrands.back() || errands.size() > mErrands.size()))
            std::fprintf(mOut, "%7.2f click %s\n", double(mTime), Name(errands.back()).c_str());
        // Stored only after the comparison above. The kept pointers are compared and never
        // followed, so an object that is gone by the next frame does no harm here.
        mErrands = std::move(errands);
    }
    // Summed float frame times can end just short of the mark: with the mark at 5, a clock of
    // 4.99995 still counts. The mark starts at 0, so the first call writes a block.
    if (mTime + 1e-4f >= mNext) {
        // Steps from the old mark, not from the clock, so lateness does not add up. A frame longer
        // than the interval still gives one block, and the next frames catch up.
        mNext += mEvery;
        Block(level);
    }
}

void TBotTrace::Block(const TLRLevel& level)
{
    const TBotView view = TBotView::Look(level);
    TBotResult losses;
    losses.TakeLosses();
    std::fprintf(mOut, "%7.2f level left %.1f s score %u goal %u lost %d cars lost %d\n", double(mTime),
                 double(view.timeLeft), view.score, view.goal, losses.lost, losses.carsLost);
    if (const TLRTansy* tansy = level.GetTansy()) {
        const CV50::TPoint cell = CalcScreenToNet(tansy->GetPosition());
        std::fprintf(mOut, "        heroine cell %d,%d pose %d route %zu locked %d target %s hands %s | %s\n", cell.x,
                     cell.y, tansy->GetState(), tansy->GetPath().size(), int(tansy->mLocked),
                     Names(tansy->GetTarget(), tansy->GetChain()).c_str(), Products(tansy->GetHand(0).GetOrder()).c_str(),
                     Products(tansy->GetHand(1).GetOrder()).c_str());
    }
    if (const TLRApprentice* apprentice = level.GetApprentice()) {
        const CV50::TPoint cell = CalcScreenToNet(apprentice->GetPosition());
        std::fprintf(mOut, "        apprentice cell %d,%d time left %.1f target %s holds %s\n", cell.x, cell.y,
                     double(apprentice->GetTimeLeft()), Names(apprentice->GetTarget(), apprentice->GetTasks()).c_str(),
                     Products(apprentice->GetDish().GetOrder()).c_str());
    }
    for (const TBotGroupView& group : view.line) {
        std::string states;
        for (const TLRCustomer* member : group.group->GetCustomers())
            states += " " + std::to_string(member->GetState()) + "/" + std::to_string(member->GetHearts());
        std::fprintf(mOut, "        line %d size %d colour %d ready %d states/hearts%s\n", group.place, group.size,
                     group.colour, int(group.ready), states.c_str());
    }
    // Goes through the level's own seats because the view leaves out the unusable ones. An empty
    // seat prints state -1, 0 hearts and "-".
    for (const TLRCustomerPlace* seat : level.GetSeats()) {
        const TLRCustomer* guest = seat->GetCustomer();
        std::fprintf(mOut, "        seat %s colour %d usable %d locked %d dirty %d pay %d guest %s state %d hearts %d order %s\n",
                     Name(seat).c_str(), int(seat->GetColor()), int(seat->IsUsable()), int(seat->mLocked),
                     int(seat->HaveDirtyItem()), int(seat->IsNeedGetMoney()), guest ? "yes" : "no",
                     guest ? guest->GetState() : -1, guest ? guest->GetHearts() : 0,
                     guest ? Products(guest->GetOrder()).c_str() : "-");
    }
    // A car is written in whatever state it is, while the view lists its orders only when it
    // stands at the window.
    if (const TLRCarPlace* window = level.GetCarPlace(); window && window->GetCar()) {
        const TLRCar* car = window->GetCar();
        std::string orders;
        for (const TLROrder& order : car->GetOrders())
            orders += " " + Products(order);
        std::fprintf(mOut, "        car state %d hearts %d orders%s\n", car->GetState(), car->GetHearts(), orders.c_str());
    }
    for (const TBotKitchenView& seen : view.kitchen)
        std::fprintf(mOut, "        kitchen %s role %d product %s working %d ready %d burnt %d portions %d queued %d dish %s\n",
                     Name(seen.object).c_str(), int(seen.role),
                     seen.product ? Tags<eProduct>::ms_tag_table.getTag(seen.product).get_utf8() : "-",
                     int(seen.working), int(seen.ready), int(seen.burnt), seen.portions, seen.queued,
                     Products(seen.dish.GetOrder()).c_str());
    // Flushed after each block, so the record is complete up to here even if the program stops
    // abruptly.
    std::fflush(mOut);
}
