// What a person's level holds besides the pace of the hands: the shop bought as a thrifty player
// would have bought it by then, the dish of the day the mini-game before the level hands over,
// and the level's tutorial on. PreparePersonLevel starts a level on a runner so; PlayPersonLevel
// plays it to its end with a bot at a pace, a tutorial follower doing what each hint asks, both at
// one mouse door.
//
// The thrifty player earns kPersonPayPerGuest for each guest of the world's earlier levels (a
// world's shop pays out the best scores of its earlier levels, less what is owned; counted from the
// guests, not the goals, the goals set from the players' plays never feed back into what the
// players could buy) and at every shop visit buys the offered useful
// upgrades (no decorations) cheapest first, each one the cash still covers; the cash never goes
// below zero. The upgrades the levels grant on their own are owned, as the shop sees them.
// A person's run of a mini-game completes kPersonDishSets sets: the counter holds that many
// portions of the dish the mini-game's level file names. Main thread only.
#pragma once
#include "levels/level_bot.h"
#include "shell/level_data.h"

#include <functional>
#include <vector>

class TLRLevelRunner;
class TPSLevelRunner;

// One purchase at the shop visit before a level of the world.
struct sShopPurchase {
    int levelInWorld; // the level the visit comes before
    int id;           // the shop's upgrade id
    int cost;
};

// The shop as a thrifty player leaves it before a level.
struct sThriftyShop {
    std::vector<sShopPurchase> purchases; // in the order bought, earlier visits first
    TLevelData previous;                  // the record the level before ended with
    TLevelData record;                    // the working record the level starts from
    int cashLeft = 0;                     // after the last visit
};

// The dish of the day the counter holds as the level starts (count 0: none).
struct sDayDish {
    int type = 0; // the mini-game level's "need_object_type_game"
    int count = 0;
};

// What a thrifty player's level pays per guest it brings.
constexpr int kPersonPayPerGuest = 30;

// The sets a person completes in a run of a mini-game (the dish-of-the-day portions it stocks).
constexpr int kPersonDishSets = 3;

// The purchases a thrifty player has made by level 1 to 10 of the world (1 to 6) in the casual
// (0) or expert (1) story, read from the built game's line table, shop file and level pack (the
// runner's resources). A world's first level has none.
sThriftyShop ThriftyShop(int world, int levelInWorld, int mode);

// The dish of the day the mini-game before the level hands over; none where the story plays no
// mini-game before it (a world's first level; the ship's second and third casual levels).
sDayDish DayDishBefore(int world, int levelInWorld, int mode);

// What PreparePersonLevel set up.
struct sPersonLevel {
    sThriftyShop shop;
    sDayDish dish;
    bool tutorial = false; // the level has a tutorial (running unless it was skipped)
};

// The shop and the dish of the day a person has at level 1 to 60 in the mode (the tutorial is known
// once the level starts).
sPersonLevel PersonLevel(unsigned level, int mode);

// The working record as the person's level starts from it: the shop's record holding the dish of
// the day. PreparePersonLevel starts the level so, and the bot judges the level so before it plays.
void HoldPersonLevel(const sPersonLevel& person, TLevelData& working);

// How a person meets the level's tutorial: plays it, or presses Skip as it starts.
enum class eTutorialWay { kPlayed, kSkipped };

// Makes level 1 to 60 current on the runner with the shop and the dish of the day as a person
// has them, starts it and its tutorial, played or skipped at once. Worlds 2 to 6 on the
// restaurant's runner, the ship on its own. The player data is made anew first (the runner's
// NewPlayer), so the level plays as alone whatever the runner played before.
sPersonLevel PreparePersonLevel(TLRLevelRunner& runner, unsigned level, int mode,
                                eTutorialWay way = eTutorialWay::kPlayed);
sPersonLevel PreparePersonLevel(TPSLevelRunner& runner, unsigned level, int mode,
                                eTutorialWay way = eTutorialWay::kPlayed);

// Plays the runner's current level to its end (or maxFrames, besides the frames spent reading):
// while the tutorial holds the level the follower acts, otherwise the bot plays through the mouse
// door at the pace (the door's scatter drawn from the seed). A watcher, when given, looks at the
// level after every frame. The result holds the level time left when the tutorial ended; a play
// stopped at the limit is cut (TBotResult::Cut).
// The longest a person's play may run besides its reading: the ship's first day and its lesson
// before it, with room to spare. A reader who reads every hint for r seconds needs the day and r a
// hint: the frames the door holds presses back for a hint being read extend the limit by as many.
constexpr long kPersonPlayFrames = 60L * 60 * 30;
TBotResult PlayPersonLevel(TLRLevelRunner& runner, const TPace& pace = TPace::Person(), uint32_t seed = 7,
                           long maxFrames = kPersonPlayFrames, const std::function<void()>& watch = {});
TBotResult PlayPersonLevel(TPSLevelRunner& runner, const TPace& pace = TPace::Person(), uint32_t seed = 7,
                           long maxFrames = kPersonPlayFrames, const std::function<void()>& watch = {});
