// TTutorialFollower: a newcomer's way through a level's tutorial. While a hint waits for the
// player it reads the hint as a player sees it (its arrow, its button to go on) for a moment, then
// acts where the arrow points through the mouse door (TBotMouse): a click on the object there,
// or, where the hint shows the line, the first group picked up and let go where the arrow then
// shows its seat (the ship's: the free seat the hint, or the next one, points at); a hint that only asks to go on gets its button pressed.
// Where the tutorial leaves the level open, or once it has ended, the level is the player's:
// Step answers false and the bot plays. Presses are kReading apart, and a hint is read for
// kReading before the first. Each family has its own: the restaurants' steps of worlds 2 to 6
// (TLRTutorialManager) and the ship's frames (TPSHeadlessTutorial). Main thread only.
#pragma once
#include "core/rect.h"
#include "levels/bot_mouse.h"

#include <memory>

class TLRLevel;
class TLRTutorialManager;
class TPSHeadlessTutorial;
class TPSLevel;

class TTutorialFollower {
public:
    // A person's second: reading a hint before acting on it, and between two presses.
    static constexpr float kReading = 1.0f;
    // A hint still waiting this long after the follower acted gets the action again.
    static constexpr float kActAgain = 10.0f;
    // A lifted guest is carried so long before being let go.
    static constexpr float kCarrying = 0.5f;

    virtual ~TTutorialFollower() = default;
    // One frame of dt seconds: true while the tutorial holds the level (the follower acts or
    // reads), false when the level is the player's.
    virtual bool Step(float dt) = 0;
    // The tutorial has ended (the level is the player's for good).
    virtual bool IsOver() const = 0;
    int GetPresses() const { return mPresses; }

protected:
    float mTime = 0;
    float mLastPress = -kReading;
    int mPresses = 0;
    bool Ready(float since) const { return mTime - since >= kReading && mTime - mLastPress >= kReading; }
    void Pressed()
    {
        mLastPress = mTime;
        ++mPresses;
    }
};

class TLRTutorialFollower : public TTutorialFollower {
public:
    TLRTutorialFollower(TLRLevel& level, TLRTutorialManager& tutorial, TBotMouse& mouse);
    bool Step(float dt) override;
    bool IsOver() const override;

    // Whether the step waits for an action of the player: it opens the line, points at
    // something, or leaves something usable in the locked level.
    static bool AsksForSomething(const TLRTutorialManager& tutorial, int step);
    // A click where the arrow points.
    void Click(const CV50::TPoint& at);
    // Takes the guest where the arrow points: false while no guest stands ready under it (nothing
    // pressed).
    bool LiftTheGuestAt(const CV50::TPoint& grab);
    // With a guest lifted, lets them go where the arrow now shows their seat, as the hint says:
    // false while the arrow still points at the line.
    bool DropWhereShown();
    // Lets a lifted guest go where they were taken (they walk back to the line).
    void LetGo();

private:
    TLRLevel& mLevel;
    TLRTutorialManager& mTutorial;
    TBotMouse& mMouse;
    int mStep = -1;
    float mSince = 0;
    float mNextTry = 0;
    bool mWentOn = false; // the step's button to go on was pressed
    // A guest lifted from the line, where and when.
    bool mLifted = false;
    CV50::TPoint mLiftedAt;
    float mLiftedTime = 0;
};

class TPSTutorialFollower : public TTutorialFollower {
public:
    TPSTutorialFollower(TPSLevel& level, TPSHeadlessTutorial& tutorial, TBotMouse& mouse);
    bool Step(float dt) override;
    bool IsOver() const override;

    // The arrow's tip.
    CV50::TPoint Tip(int arrow) const;
    // Whether a press at the point reaches something the shown frame lets the player use: an
    // unlocked object, or a free seat the line's groups may take.
    bool Usable(const CV50::TPoint& at) const;

private:
    // A press at the arrow's tip: the line's first group picked up for a free seat there, any
    // other object sent to the heroine's round (or the group there picked up).
    void Follow(int arrow);
    // The held group let go on the seat an arrow points at; false when none does.
    bool CarryTheGroup();
    bool PickUpTheFirstGroup();
    // Whether the point is over an empty seat's place for a group.
    bool FreeSeat(const CV50::TPoint& at) const;
    void Rest(const CV50::TPoint& at);

    TPSLevel& mLevel;
    TPSHeadlessTutorial& mTutorial;
    TBotMouse& mMouse;
    int mFrame = -1;
    float mSince = 0;
    bool mDone[2] = {};
    CV50::TPoint mPointer{-1, -1};
};
