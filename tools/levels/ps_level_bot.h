// TPSLevelBot: a headless player of the pirate ship's levels (world 1). Every frame it looks at
// the level as a player sees it (the line, the seats and their guests' orders, the heroine's
// hands, the fryers, grills, the cook and her places) and, when its hand is free, acts only
// through the level's mouse door (TPSLevel::OnMouse*) as a person would: it drags the first
// waiting group onto free seats of one table, and whenever the heroine stands idle it clicks the
// one object whose visit brings the orders furthest on, judged by the heroine's own exchange
// rules in their check-only form (serve, take the money or the dirty dish, save a ready
// product, answer a station's request, put a raw product into a free station, fetch a raw
// product some order lacks, bin what nobody wants). It presses no more than three times a
// second of game time. Deterministic; main thread only.
#pragma once
#include "core/rect.h"
#include "levels/level_bot.h"

#include <map>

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
    // What a visit to the object is worth now (0 or less: not worth a walk).
    int Worth(TPSGameObject* object, const sPSItemInfo& first, const sPSItemInfo& second);
    // How far the two hands' items have come toward the shown orders.
    int HandsValue(const sPSItemInfo& first, const sPSItemInfo& second) const;
    // How many more of the product (1000, 10000, 20000, 100000, ...) the orders need than the
    // hands, the stations, the cook and her places already hold or make.
    int Lacking(int product) const;
    // A press on the object where the level finds it under the pointer.
    bool Click(TPSGameObject* object);
    bool PointOn(TPSGameObject* object, CV50::TPoint& point);
    bool HandFree() const { return mTime >= mNextPress; }
    void Pressed();

    TPSLevel& mLevel;
    float mTime = 0;
    float mNextPress = 0;
    int mClicks = 0;
    int mSeated = 0;
    std::map<const void*, float> mFirstSeen;
    std::map<const TPSGameObject*, CV50::TPoint> mPoints;
};
