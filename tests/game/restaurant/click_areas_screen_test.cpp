// What the player sees is what the player clicks, in the room of every world: the last level of
// each world, whose kitchen holds every station the world grants, opens from the built pack in
// the running program with everything the world's shop sells bought at its top step (the juke
// box, the coffee machine, the chili, the heaters, the double drinks dispenser, the upgraded
// stations), and the level bot plays it through the level's mouse. At five moments (a group
// waiting in line, guests seated, a guest paying with the money on the table, a dirty dish left
// behind, a car at the drive-through window, a station's quality request shown and fading out)
// every clickable thing is looked for where it is
// drawn: its drawn pixels are those of the shown frame that change when it alone is moved off
// the screen. A point of the level's mouse at the centre of their box must find it (a seated
// guest, the money and the dishes on the table find the guest's seat, a guest in line finds the
// line, the car finds its window), and no point on them may find another object (a stove's or a
// burner's quality request, drawn over what lies beneath, is taken by its own trigger or button
// as long as it is drawn).
#include "game/restaurant/last_level_screen_fixture.h"

#include "framework/quality.h"
#include "framework/sprite_holder.h"
#include "levels/bot_mouse.h"
#include "levels/mouse_door.h"
#include "levels/level_bot.h"
#include "levels/ps_level_bot.h"
#include "pirate/car.h"
#include "pirate/car_place.h"
#include "pirate/cloud.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/item.h"
#include "pirate/level.h"
#include "pirate/main_st.h"
#include "pirate/screen/game_loop.h"
#include "platform/display.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/car.h"
#include "restaurant/car_cloud.h"
#include "restaurant/car_place.h"
#include "restaurant/cloud.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/kitchen_roles.h"
#include "restaurant/level.h"
#include "restaurant/place.h"
#include "restaurant/pointer_visual.h"
#include "restaurant/primus.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <tinyxml.h>
#include <typeinfo>

namespace {

using namespace gameloopscreen;

// The width of the pictures' outlines, within which two pictures meeting may both take a press.
constexpr int kEdge = 2;
// The screen is searched this coarsely for a thing's own click area.
constexpr int kAreaStride = 6;
// The frames a world's level is played at most while its moments are awaited.
constexpr int kPlayFrames = 6000;

enum eMoment { kInLine, kSeated, kPaying, kDirtyDish, kCarAtWindow, kRequestShown, kRequestFading, kMoments };
const char* const kMomentNames[kMoments] = {"a group in line",       "guests seated",
                                            "a guest paying",        "a dirty dish left",
                                            "a car at the window",   "a quality request shown",
                                            "a quality request fading out"};

// A thing drawn in the room and what the mouse must find on its picture.
struct sClickable {
    std::string name;
    const void* target;
    std::function<bool(TPoint)> hits;  // the target's own hit test
    std::function<void(float)> shift;  // moves the thing's pictures sideways
    const void* part = nullptr;        // what takes presses on its request (a stove's trigger, a burner's button)
    bool takesEveryPress = false;      // a request: no point on it may find nothing either
};

std::string Named(const void* object, const std::type_info& type, const TVec2& at)
{
    std::ostringstream text;
    text << type.name() << "@" << object << " at (" << int(at.x) << ", " << int(at.y) << ")";
    return text.str();
}

// The car moved sideways from where it stands, its bubble left where it is (no part of the
// window's click area); the car is placed by its offset from the window's stop.
template <class Car>
void ShiftCar(Car& car, float dx)
{
    const TiXmlElement* window = TLRCarPlace::WindowRoot();
    double x = 0, y = 0;
    if (window) {
        window->QueryDoubleAttribute("car_pos_x", &x);
        window->QueryDoubleAttribute("car_pos_y", &y);
    }
    const TVec2 bubble = car.GetCloud().GetPosition();
    car.SetPosition(car.GetPosition() - TVec2(float(x), float(y)) + TVec2(dx, 0));
    car.GetCloud().SetPosition(bubble);
}

// The program moves the level's mouse inside its events and updates, with the display's context
// current, so that a guest is picked by its drawn pixels; the check and the bot's hand do the
// same while they point. A frame drawn ends it.
class TProgramContext {
public:
    explicit TProgramContext(CV50::TDisplay& display) { display.MakeGLContextCurrent(); }
    ~TProgramContext() { CV50::TDisplay::ReleaseCurrentGLContext(); }
    TProgramContext(const TProgramContext&) = delete;
    TProgramContext& operator=(const TProgramContext&) = delete;
};

// At the moments of a quality request only the stations that draw one are looked at.
bool RequestMoment(eMoment moment)
{
    return moment == kRequestShown || moment == kRequestFading;
}

// A guest walking away from the seat takes no click: a press on it falls to what lies beneath,
// so its picture is no part of the seat's.
bool Clickable(const TCustomerBase& guest)
{
    return guest.GetState() <= TCustomerBase::kWaitPay;
}

class ClickAreasScreenTest : public LastLevelScreenTest {
protected:
    // The shown frame drawn again as it stands, without a step, into a picture kept for the
    // moment's many looks.
    void Drawn(testsupport::Picture& frame)
    {
        Draw();
        testsupport::ReadShownFrame(*mDisplay, frame);
    }

    // Every thing's drawn pixels found by the mouse as the thing itself, or by nothing.
    void ExpectClickedWhereDrawn(const std::vector<sClickable>& things, const std::function<const void*(TPoint)>& point,
                                 const std::function<std::string(const void*)>& nameOf, eMoment moment)
    {
        // The things with a click area now; searched before any drawing, since a guest found
        // under the point greets and changes its picture.
        std::vector<const sClickable*> clickable;
        std::optional<TProgramContext> context(std::in_place, *mDisplay);
        for (const sClickable& thing : things) {
            bool hit = false;
            for (int y = 0; y < 768 && !hit; y += kAreaStride)
                for (int x = 0; x < 1024 && !hit; x += kAreaStride)
                    hit = thing.hits(TPoint(x, y));
            if (hit)
                clickable.push_back(&thing);
        }
        context.reset();
        testsupport::Picture base, right, left, back;
        Drawn(base);
        const size_t size = size_t(base.width) * size_t(base.height);
        std::vector<std::vector<bool>> shown;
        // The thing is moved off both sides: a picture kept on the screen (a bubble, a row of
        // hearts) lands at one edge or the other, and only what changes both ways is its own.
        for (const sClickable* thing : clickable) {
            thing->shift(kAway);
            Drawn(right);
            thing->shift(-2 * kAway);
            Drawn(left);
            thing->shift(kAway);
            Drawn(back);
            std::vector<bool>& mask = shown.emplace_back(size, false);
            // A pixel that changes by itself between two draws (a chopped portion landing on its
            // tray as the picture is drawn) belongs to no one.
            for (size_t at = 0; at < size; ++at)
                mask[at] = PixelDiffers(base, right, at) && PixelDiffers(base, left, at) && !PixelDiffers(base, back, at);
        }
        // A thing that moves others with it (a granny her burners and tickets) keeps only the
        // pixels that none of those shows.
        std::vector<size_t> counts;
        for (const std::vector<bool>& mask : shown)
            counts.push_back(size_t(std::count(mask.begin(), mask.end(), true)));
        // Where two pictures meet (the soft edge of one drawn over the other, or its outline over
        // the other's: every picture has the same dark outline, so moving one away does not show
        // there) both show within kEdge pixels, and the press may go to either.
        const auto blends = [&](const void* taker, TPoint p) {
            for (size_t j = 0; j < clickable.size(); ++j) {
                if (clickable[j]->target != taker)
                    continue;
                for (int y = std::max(0, p.y - kEdge); y <= std::min(base.height - 1, p.y + kEdge); ++y)
                    for (int x = std::max(0, p.x - kEdge); x <= std::min(base.width - 1, p.x + kEdge); ++x)
                        if (shown[j][size_t(y) * size_t(base.width) + size_t(x)])
                            return true;
            }
            return false;
        };
        int checked = 0;
        context.emplace(*mDisplay);
        for (size_t i = 0; i < clickable.size(); ++i) {
            const sClickable& thing = *clickable[i];
            std::vector<TPoint> pixels;
            int left = base.width, top = base.height, right = -1, bottom = -1;
            for (size_t at = 0; at < size; ++at) {
                if (!shown[i][at])
                    continue;
                bool carried = false;
                for (size_t j = 0; j < clickable.size() && !carried; ++j)
                    carried = j != i && counts[j] < counts[i] && shown[j][at] && clickable[j]->target != thing.target;
                if (carried)
                    continue;
                const int x = int(at % size_t(base.width)), y = int(at / size_t(base.width));
                pixels.emplace_back(x, y);
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
            if (pixels.empty())
                continue; // hidden behind others or not drawn now
            ++checked;
            const TPoint middle((left + right) / 2, (top + bottom) / 2);
            const auto far = [&](TPoint p) { return (p.x - middle.x) * (p.x - middle.x) + (p.y - middle.y) * (p.y - middle.y); };
            const TPoint centre =
                *std::min_element(pixels.begin(), pixels.end(), [&](TPoint a, TPoint b) { return far(a) < far(b); });
            const void* found = point(centre);
            if (thing.part && found == thing.part)
                found = thing.target;
            if (!blends(found, centre)) {
                EXPECT_EQ(found, thing.target) << kMomentNames[moment] << ": " << thing.name << ", drawn from (" << left << ", "
                                           << top << ") to (" << right << ", " << bottom << "), pressed at its centre ("
                                           << centre.x << ", " << centre.y << ") finds " << nameOf(found);
            }
            int taken = 0;
            std::string first;
            for (const TPoint& p : pixels) {
                if (p.x % kStride != 0 || p.y % kStride != 0)
                    continue;
                const void* got = point(p);
                if ((!got && !thing.takesEveryPress) || got == thing.target || got == thing.part || blends(got, p))
                    continue;
                if (taken++ == 0)
                    first = "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") by " + nameOf(got);
            }
            EXPECT_EQ(taken, 0) << kMomentNames[moment] << ": " << thing.name << " drawn from (" << left << ", " << top
                                << ") to (" << right << ", " << bottom << ") is taken at " << taken
                                << " of its points by another object, first at " << first;
        }
        EXPECT_GT(checked, 0) << kMomentNames[moment] << ": nothing clickable drawn";
    }

    // Plays until each moment has come and checks the room at it the first time it comes; the
    // frames between are not drawn, since each check draws the room it looks at. A check points
    // the level's mouse all over the room: the pointer is put back where the player's hand is
    // before play goes on, so that what is hovered (a greeting guest, a car kept patient) stays
    // the player's and the play never depends on the check.
    template <class Bot, class SeatStates, class Check>
    void PlayThroughTheMoments(Bot& bot, TBotMouse& mouse, const TMouseDoor& door, SeatStates states, Check check)
    {
        std::set<eMoment> seen;
        for (int frame = 0; frame < kPlayFrames && seen.size() < kMoments; ++frame) {
            Step(false);
            {
                const TProgramContext context(*mDisplay);
                bot.Step(TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetTickTime());
            }
            for (eMoment moment : states())
                if (seen.insert(moment).second) {
                    check(moment);
                    const TProgramContext context(*mDisplay);
                    mouse.Move(door.GetPointer());
                }
            if (HasFatalFailure())
                return;
        }
        for (int moment = 0; moment < kMoments; ++moment)
            EXPECT_TRUE(seen.count(eMoment(moment))) << "the level never showed " << kMomentNames[moment];
    }
};

TEST_P(ClickAreasScreenTest, EveryThingDrawnInTheRoomIsClickedWhereItIsDrawn)
{
    OpenTheLevel();
    if (HasFatalFailure())
        return;
    if (GetParam() == 1) {
        TPSLevel& level = *PSLoop()->GetLevel();
        static const CV50::TDrawSpec neutral(TVec2(0, 0), 1.0f, 1.0f, 0);
        const auto point = [&](TPoint p) -> const void* {
            level.OnMouseMove(p);
            return level.GetPointedObject();
        };
        const auto nameOf = [&](const void* found) -> std::string {
            for (TPSGameObject* object : level.GetObjects())
                if (object == found)
                    return Named(object, typeid(*object), object->GetPosition());
            return found ? "an object outside the level's list" : "nothing";
        };
        // The order bubble is no part of the guest's click area: it stays where it is.
        const auto shiftGuest = [](TPSCustomer* guest, float dx) {
            const TVec2 bubble = guest->GetCloud().GetPosition();
            guest->SetPosition(guest->GetPosition() + TVec2(dx, 0), guest->GetState() >= TPSCustomer::kPreview);
            guest->GetCloud().SetPosition(bubble);
        };
        const auto check = [&](eMoment moment) {
            std::vector<sClickable> things;
            for (TPSGameObject* object : level.GetObjects()) {
                if (const auto* station = dynamic_cast<const TPSMainSt*>(object);
                    RequestMoment(moment) && (!station || station->GetCloud().GetAlpha() <= 0.0f))
                    continue;
                const auto hits = [object](TPoint p) { return object->HitTest(p, neutral); };
                const std::string name = Named(object, typeid(*object), object->GetPosition());
                if (auto* seat = dynamic_cast<TPSCustomerPlace*>(object)) {
                    things.push_back({"seat " + std::to_string(seat->GetNumber()) + " with its guest and table things",
                                      seat, hits, [seat, shiftGuest](float dx) {
                                          ShiftHeld(&seat->GetChairSprite(), dx);
                                          ShiftHeld(&seat->GetTraySprite(), dx);
                                          if (TPSCustomer* guest = seat->GetCustomer(); guest && Clickable(*guest))
                                              shiftGuest(guest, dx);
                                      }});
                } else if (auto* queue = dynamic_cast<TPSCustomerQueue*>(object)) {
                    for (int slot = 0; slot < queue->GetSlotCount(); ++slot)
                        if (TPSCustomerGroup* group = queue->GetSlot(slot))
                            for (TPSCustomer* guest : group->GetCustomers())
                                if (guest->GetState() >= TPSCustomer::kWait && guest->GetState() <= TPSCustomer::kGreetEnd)
                                things.push_back({"a guest in line slot " + std::to_string(slot), queue, hits,
                                                  [guest, shiftGuest](float dx) { shiftGuest(guest, dx); }});
                } else if (auto* window = dynamic_cast<TPSCarPlace*>(object)) {
                    things.push_back({"the drive-through window with its car", window, hits, [window](float dx) {
                                          window->SetPosition(window->GetPosition() + TVec2(dx, 0));
                                          if (TPSCar* car = window->GetCar())
                                              ShiftCar(*car, dx);
                                      }});
                } else {
                    things.push_back({name, object, hits, [object](float dx) {
                                          object->SetPosition(object->GetPosition() + TVec2(dx, 0));
                                      }});
                    // A station's request, moved alone: every press on it is the station's.
                    if (const auto* station = dynamic_cast<const TPSMainSt*>(object); station && RequestMoment(moment)) {
                        const TPSCloud& request = station->GetCloud();
                        things.push_back({"the request of " + name, object, hits,
                                          [&request](float dx) {
                                              request.GetPicture().SetPosition(request.GetPicture().GetPosition() +
                                                                               TVec2(dx, 0));
                                              ShiftHeld(request.GetProgressSprite().get(), dx);
                                          },
                                          nullptr, true});
                    }
                }
            }
            ExpectClickedWhereDrawn(things, point, nameOf, moment);
        };
        const auto states = [&] {
            std::vector<eMoment> now;
            if (level.GetQueue() && level.GetQueue()->CustomerGrabbed())
                return now;
            bool seated = false, paying = false, dirty = false;
            for (TPSCustomerPlace* seat : level.GetSeats())
                if (const TPSCustomer* guest = seat->GetCustomer()) {
                    seated |= guest->GetState() >= TPSCustomer::kReadMenu && guest->GetState() < TPSCustomer::kWaitPay;
                    paying |= guest->GetState() == TPSCustomer::kWaitPay;
                    dirty |= guest->GetState() == TPSCustomer::kGoneDirty;
                }
            bool inLine = false;
            for (int slot = 0; level.GetQueue() && slot < level.GetQueue()->GetSlotCount(); ++slot)
                if (const TPSCustomerGroup* group = level.GetQueue()->GetSlot(slot))
                    for (const TPSCustomer* guest : group->GetCustomers())
                        inLine |= guest->GetState() >= TPSCustomer::kWait && guest->GetState() <= TPSCustomer::kGreetEnd;
            if (inLine)
                now.push_back(kInLine);
            if (seated)
                now.push_back(kSeated);
            if (paying)
                now.push_back(kPaying);
            if (dirty)
                now.push_back(kDirtyDish);
            if (const TPSCar* car = level.GetQueue() ? level.GetQueue()->GetCar() : nullptr; car && car->GetState() == TPSCar::kAtWindow)
                now.push_back(kCarAtWindow);
            for (TPSGameObject* object : level.GetObjects())
                if (const auto* station = dynamic_cast<const TPSMainSt*>(object)) {
                    const TPSCloud& request = station->GetCloud();
                    if (station->IsRequestPending() && !request.IsFading())
                        now.push_back(kRequestShown);
                    else if (!station->IsRequestPending() && request.IsFading() && request.GetAlpha() > 0.5f)
                        now.push_back(kRequestFading);
                }
            return now;
        };
        TPSLevelMouse mouse(level);
        TMouseDoor door(mouse, TBotSight::Of(level), TPace::Fast(), 7);
        TPSLevelBot bot(level, door);
        PlayThroughTheMoments(bot, mouse, door, states, check);
        return;
    }

    TLRLevel& level = *GameLoop()->GetLevel();
    const auto point = [&](TPoint p) -> const void* {
        level.OnMouseMove(p);
        return level.GetPointedObject();
    };
    const auto nameOf = [&](const void* found) -> std::string {
        for (TLRObject* object : level.GetObjects())
            if (object == found)
                return Named(object, typeid(*object), object->GetPosition());
        return found ? "an object outside the level's list" : "nothing";
    };
    // The order bubble is no part of the guest's click area: it stays where it is.
    const auto shiftGuest = [](TLRCustomer* guest, float dx) {
        const TVec2 bubble = guest->GetCloud().GetPosition();
        guest->SetPosition(guest->GetPosition() + TVec2(dx, 0));
        guest->GetCloud().SetPosition(bubble);
    };
    // The rows of hearts and the order bubbles over the guests, the freshness rings over the
    // granny's dishes and the check marks and queue number beside each object the heroine is sent
    // to tell a state and take no click: they are hidden while the room is searched (a bubble
    // turns to the guest's other side when the guest is moved away), and what lies under them is
    // searched too.
    const auto guests = [&] {
        std::vector<TLRCustomer*> all;
        for (TLRCustomerPlace* seat : level.GetSeats())
            if (TLRCustomer* guest = seat->GetCustomer())
                all.push_back(guest);
        for (int place = 0; level.GetQueue() && place < level.GetQueue()->GetSlotCount(); ++place)
            if (TLRCustomerGroup* group = level.GetQueue()->GetSlot(place))
                for (TLRCustomer* guest : group->GetCustomers())
                    all.push_back(guest);
        return all;
    };
    const auto check = [&](eMoment moment) {
        struct sShown {
            TLRCustomer* guest;
            bool hearts;
            float bubble;
        };
        std::vector<sShown> shown;
        for (TLRCustomer* guest : guests()) {
            shown.push_back({guest, guest->GetHeartsSprite().IsVisible(), guest->GetCloud().GetAlpha()});
            guest->GetHeartsSprite().SetVisible(false);
            guest->GetCloud().SetAlpha(0.0f);
        }
        std::vector<std::pair<CV50::TSprite*, bool>> marks;
        const auto hideMark = [&marks](CV50::TSprite* mark) {
            if (!mark)
                return;
            marks.emplace_back(mark, mark->IsVisible());
            mark->SetVisible(false);
        };
        for (TLRObject* object : level.GetObjects()) {
            if (auto* place = dynamic_cast<TLRPlace*>(object); place && place->GetQualityMark())
                hideMark(place->GetQualityMark()->GetCircle().get());
            const cPointerVisual& errands = object->GetPointer();
            for (size_t mark = 0; mark < errands.GetMarkCount(); ++mark)
                hideMark(errands.GetMark(mark).get());
            hideMark(errands.GetNumber().get());
        }
        std::vector<sClickable> things;
        for (TLRObject* object : level.GetObjects()) {
            if (auto* station = dynamic_cast<TLRHotStation*>(object);
                RequestMoment(moment) && (!station || station->GetRequest().GetState() == TLRQualityRequest::kHidden))
                continue;
            const auto hits = [object](TPoint p) { return object->HitTest(p); };
            const std::string name = Named(object, typeid(*object), object->GetPosition());
            if (auto* seat = dynamic_cast<TLRCustomerPlace*>(object)) {
                things.push_back({"a seat with its guest and table things at (" + std::to_string(int(seat->GetPosition().x)) +
                                      ", " + std::to_string(int(seat->GetPosition().y)) + ")",
                                  seat, hits, [seat, shiftGuest](float dx) {
                                      ShiftHeld(&seat->GetChairSprite(), dx);
                                      ShiftHeld(&seat->GetTraySprite(), dx);
                                      if (TLRCustomer* guest = seat->GetCustomer(); guest && Clickable(*guest))
                                          shiftGuest(guest, dx);
                                  }});
            } else if (auto* queue = dynamic_cast<TLRCustomerQueue*>(object)) {
                for (int place = 0; place < queue->GetSlotCount(); ++place)
                    if (TLRCustomerGroup* group = queue->GetSlot(place))
                        for (TLRCustomer* guest : group->GetCustomers())
                            if (guest->GetState() == TLRCustomer::kWait || guest->GetState() == TLRCustomer::kGreet)
                            things.push_back({"a guest in line place " + std::to_string(place), queue, hits,
                                              [guest, shiftGuest](float dx) { shiftGuest(guest, dx); }});
            } else if (auto* window = dynamic_cast<TLRCarPlace*>(object)) {
                things.push_back({"the drive-through window with its car", window, hits, [window](float dx) {
                                      window->SetPosition(window->GetPosition() + TVec2(dx, 0));
                                      if (TLRCar* car = window->GetCar())
                                          ShiftCar(*car, dx);
                                  }});
            } else {
                // A stove's quality request is taken by its trigger, a burner's by its button.
                const TLRObject* answer = nullptr;
                if (auto* stove = dynamic_cast<iLRStove*>(object))
                    answer = stove->GetQualityTrigger();
                else if (auto* burner = dynamic_cast<TLRPrimus*>(object))
                    answer = &burner->GetQualityButton();
                things.push_back({name, object, hits,
                                  [object](float dx) { object->SetPosition(object->GetPosition() + TVec2(dx, 0)); },
                                  answer});
                // A station's request, moved alone: every press on it is the station's answer.
                if (auto* station = dynamic_cast<TLRHotStation*>(object); station && RequestMoment(moment)) {
                    TLRQualityRequest& request = station->GetRequest();
                    things.push_back({"the request of " + name, object, hits,
                                      [&request](float dx) { request.SetPosition(request.GetPosition() + TVec2(dx, 0)); },
                                      answer, true});
                }
            }
        }
        ExpectClickedWhereDrawn(things, point, nameOf, moment);
        for (const sShown& was : shown) {
            was.guest->GetHeartsSprite().SetVisible(was.hearts);
            was.guest->GetCloud().SetAlpha(was.bubble);
        }
        for (const auto& [mark, visible] : marks)
            mark->SetVisible(visible);
    };
    const auto states = [&] {
        std::vector<eMoment> now;
        // A dragged group holds the mouse: the room is looked at between drags.
        if (level.GetQueue() && level.GetQueue()->CustomerGrabbed())
            return now;
        bool seated = false, paying = false, dirty = false;
        for (TLRCustomerPlace* seat : level.GetSeats())
            if (const TLRCustomer* guest = seat->GetCustomer()) {
                seated |= guest->GetState() >= TLRCustomer::kReadMenu && guest->GetState() < TLRCustomer::kWaitPay;
                paying |= guest->GetState() == TLRCustomer::kWaitPay;
                dirty |= seat->HaveDirtyItem();
            }
        bool inLine = false;
        for (int place = 0; level.GetQueue() && place < level.GetQueue()->GetSlotCount(); ++place)
            if (const TLRCustomerGroup* group = level.GetQueue()->GetSlot(place))
                for (const TLRCustomer* guest : group->GetCustomers())
                    inLine |= guest->GetState() == TLRCustomer::kWait;
        if (inLine)
            now.push_back(kInLine);
        if (seated)
            now.push_back(kSeated);
        if (paying)
            now.push_back(kPaying);
        if (dirty)
            now.push_back(kDirtyDish);
        if (const TLRCar* car = level.GetQueue() ? level.GetQueue()->GetCar() : nullptr; car && car->GetState() == TLRCar::kAtWindow)
            now.push_back(kCarAtWindow);
        for (TLRObject* object : level.GetObjects())
            if (auto* station = dynamic_cast<TLRHotStation*>(object)) {
                const TLRQualityRequest& request = station->GetRequest();
                if (request.GetState() == TLRQualityRequest::kShown)
                    now.push_back(kRequestShown);
                else if (request.GetState() == TLRQualityRequest::kFadingOut && request.GetAlpha() > 0.5f)
                    now.push_back(kRequestFading);
            }
        return now;
    };
    TLevelMouse mouse(level);
    TMouseDoor door(mouse, TBotSight::Of(level), TPace::Fast(), 7);
    TLevelBot bot(level, door);
    PlayThroughTheMoments(bot, mouse, door, states, check);
}

INSTANTIATE_TEST_SUITE_P(Worlds, ClickAreasScreenTest, ::testing::Range(1, 7), kWorldName);

} // namespace
