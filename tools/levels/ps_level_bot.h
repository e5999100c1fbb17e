// TPSLevelBot: a headless player of the pirate ship's levels (world 1). Every frame it looks at
// the level as a player sees it (the line, the seats and their guests' orders and hearts, the car
// at the window, the heroine's hands, the fryers, grills, the cola tap, the cook and her places)
// and, when its hand is free, acts only through the level's mouse door (TPSLevel::OnMouse*) as a
// person would: it drags the first waiting group onto free seats of one table, and whenever the
// heroine stands idle it clicks the one object whose visit brings the orders furthest on, the
// least patient guest's first, judged by the heroine's own exchange rules in their check-only
// form (serve a seat or the car, take the money or the dirty dish, take a ready part, answer a
// station's request, put a raw product into a free station, start the cola tap, fetch what some
// order lacks while keeping a hand free, bin what nobody wants). With both hands full and nothing
// to do or to wait for, it empties them into the bin. It presses no more than three times a
// second of game time, each press at least a reaction time after what it answers (a group
// standing in line, the heroine standing still). Deterministic; main thread only.
#pragma once
#include "core/rect.h"
#include "levels/level_bot.h"

#include <map>
#include <vector>

class TPSCarPlace;
class TPSGameObject;
class TPSLevel;
class TPSLevelRunner;
struct sPSItemInfo;

class TPSLevelBot {
public:
    static constexpr float kClickGap = TLevelBot::kClickGap;
    static constexpr float kReaction = TLevelBot::kReaction;

    explicit TPSLevelBot(TPSLevel& level);

    // One frame of dt seconds of game time (0 while the game is paused: the bot waits too).
    void Step(float dt);

    int GetClicks() const { return mClicks; }
    int GetSeated() const { return mSeated; }

    // Plays the runner's current level from its first frame to its end (or maxFrames).
    static TBotResult Play(TPSLevelRunner& runner, long maxFrames = 60L * 60 * 15);

private:
    // Drags the first ready group onto free seats; true when the mouse was pressed.
    bool SeatAGroup();
    // Sends the idle heroine to the object whose visit helps most; true when pressed.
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
    // A press on the object where the level finds it under the pointer.
    bool Click(TPSGameObject* object);
    bool PointOn(TPSGameObject* object, CV50::TPoint& point);
    bool HandFree() const { return mTime >= mNextPress; }
    void Pressed();

    TPSLevel& mLevel;
    float mTime = 0;
    float mNextPress = 0;
    // The last time the heroine was seen busy, and since when the idle heroine has had nothing
    // worth a visit.
    float mIdleSince = 0;
    float mStuckSince = 0;
    std::vector<int> mOrders;
    std::vector<int> mUrgency;
    int mClicks = 0;
    int mSeated = 0;
    std::map<const void*, float> mFirstSeen;
    std::map<const TPSGameObject*, CV50::TPoint> mPoints;
};
