// TLevelBot: a headless player of the restaurant levels of worlds 2 to 6. Every frame it looks at
// the level as a player sees it (TBotView) and, when its hand is free, acts through the mouse
// door (TBotMouse) as a person would: it drags a waiting group from the line onto free seats,
// choosing tables that fit the group and seats of the guests' colours, answers a burner's quality
// request with a click, and sends the heroine on her errands one click at a time
// (level_bot_kitchen.cpp), the car at the drive-through window served like a seat. It presses the mouse no more than
// three times a second of game time (a drag is one press) and waits a moment after a group has
// lined up before it reaches for it. Deterministic: the same level and seed play the same
// game. Main thread only.
#pragma once
#include "core/rect.h"
#include "levels/bot_view.h"

#include <map>

class TBotMouse;
class TLRLevelRunner;

// How a whole level went.
struct TBotResult {
    unsigned score = 0;
    unsigned goal = 0;
    unsigned expert = 0;
    int clicks = 0;
    int seated = 0; // guests seated
    long frames = 0;
    bool finished = false; // the level ended (time up and the restaurant empty)

    // A level without a goal (its pack missing or broken) is never won: it proves nothing.
    bool Won() const { return finished && goal > 0 && score >= goal; }
    // The score over the goal (negative below it).
    long Margin() const { return long(score) - long(goal); }
};

class TLevelBot {
public:
    static constexpr float kClickGap = 1.0f / 3.0f; // three presses a second
    static constexpr float kReaction = 0.3f;        // a group is seen standing before it is taken
    static constexpr float kSeatRetry = 2.0f;       // a seat that refused a group is left alone so long
    static constexpr float kAnswerRetry = 4.0f;     // a burner's request clicked is not clicked again so soon
    static constexpr float kUnwantedWait = 3.0f;    // a clean dish no order wants is binned after so long
    static constexpr float kStuckWait = 4.0f;       // full hands that nothing can go onto are binned after so long

    TLevelBot(TLRLevel& level, TBotMouse& mouse);

    // One frame of dt seconds of game time (0 while the game is paused: the bot waits too).
    void Step(float dt);

    int GetClicks() const { return mClicks; }
    int GetSeated() const { return mSeated; }

    // Plays the runner's current level from its first frame to its end (or maxFrames).
    static TBotResult Play(TLRLevelRunner& runner, long maxFrames = 60L * 60 * 15);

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
    // A click on the object where the level points at it.
    bool Send(TLRObject* object);
    // A point where the level points at the object; false when there is none.
    bool ObjectPoint(TLRObject* object, CV50::TPoint& point);
    // How far the hands' dishes have come toward the waiting orders.
    static int Value(const TBotView& view, const TLRDish (&hands)[2]);
    // A dish some waiting order contains, or a raw product a station cooks.
    static bool Wanted(const TBotView& view, const TLRDish& dish);
    // The seats the group should take (their first seat is dropped on), best first; empty when
    // none fits it now.
    std::vector<const TBotSeatView*> ChooseSeats(const TBotView& view, const TBotGroupView& group) const;
    // A point inside the seat's drop outline and no other seat's; false when there is none.
    bool DropPoint(const TLRCustomerPlace* seat, CV50::TPoint& point);
    // Moves over the group until the hand opens over one of its members; false when it does not.
    bool HoverGroup(const TBotGroupView& group, CV50::TPoint& point);
    // How many members of the dragged group the preview puts on seats of their colour.
    static int ColourMatches(const TLRCustomerGroup& group);
    // Presses are spaced by kClickGap.
    bool HandFree() const { return mTime >= mNextPress; }
    void Pressed();

    TLRLevel& mLevel;
    TBotMouse& mMouse;
    TBotKinds mKinds;
    float mTime = 0;
    float mNextPress = 0;
    int mClicks = 0;
    int mSeated = 0;
    std::map<const TLRCustomerGroup*, float> mFirstSeen;
    std::map<const TLRCustomerPlace*, float> mRefusedUntil;
    std::map<const TLRCustomerPlace*, CV50::TPoint> mDropPoints;
    std::map<const TLRObject*, CV50::TPoint> mObjectPoints;
    std::map<const TLRObject*, float> mAnswered; // burners' requests, when they were clicked
    float mUnwantedSince = -1.0f;                // since when a held dish is wanted by no order
    float mStuckSince = -1.0f;                   // since when both hands are full and nothing can come onto them
};
