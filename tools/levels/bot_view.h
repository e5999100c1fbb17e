// TBotView: what a player of a restaurant level sees in one frame, read off the level's objects
// the way the screen shows them: the waiting line (each group's members and whether they can be
// picked up), the seats (free, taken, dirty, a guest's mood in hearts and the order in its
// bubble), the car at the drive-through window and the plates in its bubble, the kitchen (what
// each crate, place or blender gives, what each station holds or cooks, the cook's tickets, the
// tray's portions, a quality request's bubble, the shelves, the dish of the day's board, and
// whether the help caller, the juke box and the chili shaker are ready), the heroine's hands and
// whether she still has work queued (her check marks), the clock and the score. The bot decides on this picture alone; it keeps
// pointers only to know where on the screen a thing stands.
#pragma once
#include "restaurant/dish.h"
#include "restaurant/order.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

class TLRCustomer;
class TLRCustomerGroup;
class TLRCustomerPlace;
class TLRLevel;
class TLRObject;

struct TBotGroupView {
    TLRCustomerGroup* group = nullptr;
    int place = 0; // 0 is the head of the line
    int size = 0;
    // Every member stands waiting (faded in, not leaving): the group can be picked up.
    bool ready = false;
    int colour = 0; // the first member's
};

struct TBotSeatView {
    TLRCustomerPlace* seat = nullptr;
    int number = 0;
    int colour = 0;
    bool free = false;    // no guest and no dirty table: a group can sit down
    bool dirty = false;   // a dirty plate or glass waits to be cleared
    bool waitPay = false; // the money lies on the table
    TLRCustomer* guest = nullptr;
    int state = -1;
    int hearts = 0;
    TLROrder order; // shown in the bubble while the guest waits for it
};

// An order shown in a bubble: a seated guest's, or one plate of the car's at the window.
struct TBotOrderView {
    TLRObject* at = nullptr; // the seat or the window she serves it at
    TLROrder order;
    int hearts = 0;
};

// A kitchen object the heroine can be sent to (or, for a burner's request, clicked at once).
struct TBotKitchenView {
    enum eRole {
        kSource,
        kTrigger,
        kStation,
        kTray,
        kTrashbin,
        kRequest,     // a quality request's bubble: a stove's (she walks) or a burner's (at once)
        kHolder,      // a shelf: "dish" is what it holds
        kDishOfTheDay, // the board: "dish" is its dish, "portions" how many are left
        kHelpCaller,  // ready to call the apprentice
        kJukebox,     // ready to play
        kChili        // ready to spice a dish
    };
    TLRObject* object = nullptr;
    eRole role = kSource;
    eProduct product = kProductNone; // what it gives, holds or is cooking into (none: an empty station)
    bool working = false;            // a station cooking or chopping
    bool ready = false;              // a station's product can be taken (cooked, not burnt)
    bool burnt = false;              // a stove or burner holds a burnt product
    int portions = 0;                // a tray's
    int queued = 0;                  // a trigger's cook: tickets waiting and the dish in her hands
    bool atOnce = false;             // a request answered by the click alone (a burner's button)
    TLRDish dish;                    // a shelf's or the board's
};

// What the bot reads each kitchen object as, remembered by the object's class: a look asks the
// class once, not for every object in every frame.
class TBotKinds {
public:
    enum eKind { kTrigger, kButton, kSource, kHotStation, kStation, kTray, kHolder, kDishOfTheDay, kHelpCaller,
                 kJukebox, kChili, kCook, kOther };
    // The first of the kinds, in that order, whose class the object is.
    eKind Of(const TLRObject& object);

private:
    // By the class's type_info (a class seen under two of them is simply asked twice).
    std::unordered_map<const std::type_info*, eKind> mKinds;
};

struct TBotView {
    std::vector<TBotGroupView> line;
    std::vector<TBotSeatView> seats;
    std::vector<TBotKitchenView> kitchen;
    // Every order waiting in a bubble, the seats' and the car's.
    std::vector<TBotOrderView> orders;
    // The heroine's hands; whether she is there at all, and whether she has a target or a
    // queued click left.
    TLRDish hands[2];
    bool heroine = false;
    bool busy = false;
    float timeLeft = 0;
    unsigned score = 0;
    unsigned goal = 0;
    unsigned expert = 0;

    // The picture of the level now; a bot that looks every frame keeps its kinds between looks.
    static TBotView Look(const TLRLevel& level, TBotKinds* kinds = nullptr);
    // The seat of that number, or null.
    const TBotSeatView* Seat(int number) const;
};
