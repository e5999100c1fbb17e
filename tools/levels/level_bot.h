// TLevelBot: a headless player of the restaurant levels of worlds 2 to 6. Every frame it looks at
// the level as a player sees it (TBotView) and, when the mouse door (TMouseDoor) is free, acts
// through it as a person would, aiming where things are drawn (TBotAim): it drags a waiting group
// from the line onto the chair of a free seat, choosing tables that fit the group and seats of the
// guests' colours, answers a burner's quality request with a click, and sends the heroine on her
// errands one click at a time (level_bot_kitchen.cpp), the car at the drive-through window served
// like a seat. It reaches only for what it has seen for the pace's reaction, and sends the
// heroine on once she has been seen standing, or, as the pace allows, clicks a few errands ahead
// while she walks. The door keeps the pace whatever the bot asks. Deterministic: the same level
// and seed play the same game. Main thread only.
#pragma once
#include "core/rect.h"
#include "levels/bot_aim.h"
#include "levels/bot_view.h"
#include "levels/mouse_door.h"
#include "levels/score_timeline.h"

#include <map>

class TLRLevelRunner;

// How a whole level went.
struct TBotResult {
    unsigned score = 0;
    unsigned goal = 0;
    unsigned expert = 0;
    int clicks = 0;
    int seated = 0; // guests seated
    int lost = 0;   // guests who left angry, from the line or a table
    int carsLost = 0;
    long frames = 0;
    bool finished = false; // the level ended (time up and the restaurant empty)
    // The level time left when the level's tutorial ended (0 when it outlasted the level), or
    // kNoTutorial when none ran.
    static constexpr float kNoTutorial = -1.0f;
    float tutorialLeft = kNoTutorial;
    // The share of the day at which the score first held the goal (TScoreTimeline::kNotHeld when
    // it ended below it), and the score held from each part of the day on (PlayPersonLevel's).
    float heldFrom = TScoreTimeline::kNotHeld;
    TScoreTimeline::THeld held{};

    // A level without a goal (its pack missing or broken) is never won: it proves nothing.
    bool Won() const { return finished && goal > 0 && score >= goal; }
    // The play stopped at its frame limit before the level ended: neither won nor lost.
    bool Cut() const { return !finished && frames > 0; }
    // How the play went, in one word: "won", "cut", or "lost" (the level ended below its goal, or
    // was never played: the game refused it).
    const char* Outcome() const { return Won() ? "won" : Cut() ? "cut" : "lost"; }
    // The score over the goal (negative below it).
    long Margin() const { return long(score) - long(goal); }
    // The level's losses so far, from the player's record of it.
    void TakeLosses();
};

class TLevelBot {
public:
    static constexpr float kSeatRetry = 2.0f;       // a seat that refused a group is left alone so long
    static constexpr float kAnswerRetry = 4.0f;     // a burner's request clicked is not clicked again so soon
    static constexpr float kUnwantedWait = 3.0f;    // a clean dish no order wants is binned after so long
    static constexpr float kStuckWait = 4.0f;       // full hands that nothing can go onto are binned after so long
    static constexpr int kMissRound = 4;            // presses on a thing that did not take before it is left alone
    static constexpr float kMissRetry = 5.0f;       // so long
    static constexpr float kHiddenRetry = 1.0f;     // a seat hidden behind the guests in front is left so long

    // The door's sight must be the level's (TBotSight::Of(level)).
    TLevelBot(TLRLevel& level, TMouseDoor& door);

    // One frame of dt seconds of game time (0 while the game is paused: the bot waits too): the
    // door steps, then the bot looks and asks it for a gesture when it is free.
    void Step(float dt);

    int GetClicks() const { return mDoor.GetPresses(); }
    int GetSeated() const { return mSeated; }
    // How the level went after so many frames of this bot's play.
    TBotResult Result(long frames) const;

    // Plays the runner's current level from its first frame to its end (or maxFrames) at the
    // pace, aiming with a generator of the seed.
    static TBotResult Play(TLRLevelRunner& runner, const TPace& pace = TPace::Fast(), uint32_t seed = 7,
                           long maxFrames = 60L * 60 * 15);

private:
    // Drags a ready group onto the best free seats; true when the mouse was pressed.
    bool SeatAGroup(const TBotView& view);
    // Clicks a burner's quality request, which needs no walk; true when the mouse was pressed.
    bool AnswerAtOnce(const TBotView& view);
    // ---- the heroine's errands (level_bot_kitchen.cpp); each true when the mouse was pressed ----
    // One errand for the idle heroine, the most pressing first.
    bool Serve(const TBotView& view);
    // Starts cooking what the waiting orders lack and nothing cooks yet.
    bool Produce(const TBotView& view, bool freeHand);
    // Fetches the base a cooked (or, unless readyOnly, cooking) product goes onto.
    bool FetchBase(const TBotView& view, bool readyOnly);
    // Empties both hands into the bin when they have been full for a while with nothing that can
    // come onto them.
    bool FreeTheHands(const TBotView& view);
    // Gets the raw product into a hand (or ordered from a cook).
    bool Fetch(const TBotView& view, eProduct raw, bool freeHand);
    // A click on the object where it is drawn; false when it is already among the heroine's
    // errands or draws nothing.
    bool Send(TLRObject* object);
    // After a click: a press that did not take is remembered, so the next aims elsewhere.
    void ClickDone();
    // Whether the player has given up pressing on the object for a while, having missed it a round
    // or found it hidden behind the guests in front.
    bool GivenUp(const TLRObject* object) const;
    // The drawn rectangle of all the object's pictures; false when it draws nothing.
    bool DrawnRect(TLRObject* object, CV50::TRect& rect);
    // How far the hands' dishes have come toward the waiting orders.
    static int Value(const TBotView& view, const TLRDish (&hands)[2]);
    // A dish some waiting order contains, or a raw product a station cooks.
    static bool Wanted(const TBotView& view, const TLRDish& dish);
    // The seats the group should take (their first seat is dropped on), best first; empty when
    // none fits it now.
    std::vector<const TBotSeatView*> ChooseSeats(const TBotView& view, const TBotGroupView& group) const;
    // After a drag: the guests seated are counted, or the seats that refused the group are left
    // alone a while.
    void DragDone();

    TLRLevel& mLevel;
    TMouseDoor& mDoor;
    TBotAim mAim;
    TBotKinds mKinds;
    float mTime = 0;
    int mSeated = 0;
    std::vector<const TLRObject*> mErrands; // the heroine's target and queued clicks, as her marks show
    // The click under way and the presses before it; the presses on each object that did not take.
    TLRObject* mAsked = nullptr;
    int mAskedPresses = 0;
    std::map<const TLRObject*, int> mMisses;
    std::map<const TLRObject*, float> mMissedAt;
    std::map<const TLRObject*, float> mHiddenAt; // seats with nothing to press on, when they were seen so
    // The drag under way: the group and the seats it was offered.
    const TLRCustomerGroup* mDragged = nullptr;
    std::vector<const TLRCustomer*> mDraggedMembers;
    int mDragPresses = 0;
    std::vector<const TLRCustomerPlace*> mOffered;
    std::map<const TLRCustomerPlace*, float> mRefusedUntil;
    std::map<const TLRObject*, float> mAnswered; // burners' requests, when they were clicked
    float mUnwantedSince = -1.0f;                // since when a held dish is wanted by no order
    float mStuckSince = -1.0f;                   // since when both hands are full and nothing can come onto them
};
