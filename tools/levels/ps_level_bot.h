// TPSLevelBot: a headless player of the pirate ship's levels (world 1). Every frame it looks at
// the level as a player sees it (the line, the seats and their guests' orders and hearts, the car
// at the window, the heroine's hands, the fryers, grills, the cola tap, the cook and her places)
// and, when the mouse door (TMouseDoor) is free, acts through it as a person would, aiming where
// things are drawn (TBotAim): it drags the first waiting group onto the chair of a free seat of
// one table, and whenever the heroine has been seen standing (or, as the pace allows, while she
// walks) it clicks the one object whose visit brings the orders furthest on, the
// least patient guest's first, judged by the heroine's own exchange rules in their check-only
// form (serve a seat or the car, take the money or the dirty dish, take a ready part, answer a
// station's request, put a raw product into a free station, start the cola tap, fetch what some
// order lacks while keeping a hand free, bin what nobody wants). With both hands full and nothing
// to do or to wait for, it empties them into the bin. The door keeps the pace whatever the bot
// asks. Deterministic; main thread only.
#pragma once
#include "core/rect.h"
#include "levels/bot_aim.h"
#include "levels/level_bot.h"
#include "levels/mouse_door.h"

#include <map>
#include <vector>

class TPSCarPlace;
class TPSCustomer;
class TPSGameObject;
class TPSLevel;
class TPSLevelRunner;
struct sPSItemInfo;

class TPSLevelBot {
public:
    // The door's sight must be the level's (TBotSight::Of(level)).
    TPSLevelBot(TPSLevel& level, TMouseDoor& door);

    // One frame of dt seconds of game time (0 while the game is paused: the bot waits too): the
    // door steps, then the bot looks and asks it for a gesture when it is free.
    void Step(float dt);

    int GetClicks() const { return mDoor.GetPresses(); }
    int GetSeated() const { return mSeated; }
    // How the level went after so many frames of this bot's play.
    TBotResult Result(long frames) const;

    // Plays the runner's current level from its first frame to its end (or maxFrames) at the
    // pace, aiming with a generator of the seed.
    static TBotResult Play(TPSLevelRunner& runner, const TPace& pace = TPace::Fast(), uint32_t seed = 7,
                           long maxFrames = 60L * 60 * 15);

private:
    // Drags the first ready group onto free seats; true when the mouse was pressed.
    bool SeatAGroup();
    // Sends the heroine to the object whose visit helps most (not one she is already sent to);
    // true when asked of the door.
    bool Serve();
    // The orders a player sees open (the waiting guests' dishes and desserts, the waiting
    // car's) and how impatient each one's guest is (the hearts lost).
    void ReadOrders();
    static bool CarWaits(TPSCarPlace& window);
    // What a visit to the object is worth now (0 or less: not worth a walk).
    int Worth(TPSGameObject* object, const sPSItemInfo& first, const sPSItemInfo& second);
    // Whether some open order is exactly this code.
    bool Ordered(int code) const;
    // Whether a fryer, grill, the cola tap or the cook makes something the hand's item takes
    // on its way to an open order.
    bool Awaited(const sPSItemInfo& hand) const;
    // Whether an empty fryer or grill would take something from these hands.
    bool FreeStationTakes(const sPSItemInfo& first, const sPSItemInfo& second);
    // How far the two hands' items have come toward the shown orders.
    int HandsValue(const sPSItemInfo& first, const sPSItemInfo& second) const;
    // How many more of the part (a cooked product 1000, 10000, 20000, 100000, ..., a sauce, the
    // cola, the glass of ice, the dessert) the open orders need than the hands, the stations,
    // the cola tap, the cook and her places already hold or make.
    int Lacking(int part) const;
    // A click on the object where it is drawn.
    bool Click(TPSGameObject* object);
    // After a click: a press that did not take is remembered, so the next aims elsewhere.
    void ClickDone();
    // After a drag: the guests seated are counted.
    void DragDone();

    TPSLevel& mLevel;
    TMouseDoor& mDoor;
    TBotAim mAim;
    float mTime = 0;
    // Since when the heroine has stood with nothing worth a visit.
    float mStuckSince = 0;
    std::vector<int> mOrders;
    std::vector<int> mUrgency;
    int mSeated = 0;
    std::vector<const TPSCustomer*> mDragged; // the members of the group being dragged
    // The click under way and the presses before it; the presses on each object that did not take.
    TPSGameObject* mAsked = nullptr;
    int mAskedPresses = 0;
    std::map<const TPSGameObject*, int> mMisses;
};
