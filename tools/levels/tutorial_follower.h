// TTutorialFollower: a newcomer's way through a level's tutorial. While a hint waits for the
// player it reads the hint as a player sees it (its arrow, its button to go on) for a moment, then
// acts where the arrow points through the mouse door (TMouseDoor), which keeps a person's pace: a
// click on the object there, or, where the hint shows the line, the first group held and carried
// where the arrow then shows its seat (the ship's: the free seat the hint, or the next one, points
// at); a hint that only asks to go on gets its button pressed. The door's sight must hold the
// hint (Sight), so that a press waits until the hint has been seen.
// Where the tutorial leaves the level open, or once it has ended, the level is the player's:
// Step answers false without stepping the door, and the bot plays (and steps it). A hint is read
// for kReading before the first press and between two. The door holds every press back while a
// new hint is read, for as long as the pace reads: what the follower waits for after acting (a
// guest held for the seat to show, a click that should end the step) counts from when the hint
// has been read, and a guest held for a hint that went meanwhile is still seated where it showed,
// so a reading pause of any length only delays the steps and never leaves one half done. Each
// family has its own: the restaurants' steps of worlds 2 to 6 (TLRTutorialManager) and the ship's
// frames (TPSShownTutorial). A button to go on that stands on the screen is clicked through the
// door; without a screen it is pressed straight, once the door has let the hint be read. Main
// thread only.
#pragma once
#include "core/rect.h"
#include "levels/mouse_door.h"
#include "levels/shown_tutorial.h"

#include <functional>

class TLRLevel;
class TLRTutorialManager;
class TPSCustomerGroup;
class TPSLevel;

class TTutorialFollower {
public:
    // A person's second: reading a hint before acting on it, and between two presses.
    static constexpr float kReading = 1.0f;
    // A hint still waiting this long after the follower acted (or, while the hint is being read,
    // after it has been) gets the action again.
    static constexpr float kActAgain = 10.0f;

    virtual ~TTutorialFollower() = default;
    // One frame of dt seconds: while the tutorial holds the level the door is stepped and the
    // follower acts or reads (true); false, the door untouched, when the level is the player's.
    virtual bool Step(float dt) = 0;
    // The tutorial has ended (the level is the player's for good).
    virtual bool IsOver() const = 0;
    // A gesture the follower began is still under way at the door.
    bool Gesturing() const { return mGesture > 0 && mGesture == mDoor.GetGestures() && !mDoor.Free(); }

protected:
    explicit TTutorialFollower(TMouseDoor& door) : mDoor(door) {}
    // The door carries the frame on.
    void StepDoor(float dt)
    {
        mTime += dt;
        mDoor.Step(dt);
    }
    bool Ready(float since) const { return mTime - since >= kReading && mTime - mLastPress >= kReading; }
    // The time kActAgain after acting now, or after the hint has been read when the door still
    // holds presses back for it.
    float AfterActing() const { return mTime + mDoor.ReadingLeft() + kActAgain; }
    // A gesture of the follower's has begun at the door.
    void Pressed()
    {
        mLastPress = mTime;
        mGesture = mDoor.GetGestures();
    }

    TMouseDoor& mDoor;
    float mTime = 0;
    float mLastPress = -kReading;
    int mGesture = 0; // the door's count of the follower's last gesture
};

class TLRTutorialFollower : public TTutorialFollower {
public:
    TLRTutorialFollower(TLRLevel& level, TLRTutorialManager& tutorial, TMouseDoor& door);
    bool Step(float dt) override;
    bool IsOver() const override;

    // The level's sight with the tutorial's hint (its step and where its arrow shows).
    static std::function<TBotSight()> Sight(const TLRLevel& level, const TLRTutorialManager& tutorial);
    // Where the step's button to go on stands on the screen (the running program's hint);
    // without it the button is pressed straight.
    void SetGoOnButton(std::function<bool(CV50::TPoint&)> where) { mGoOnButton = std::move(where); }
    // A click where the arrow points, once the hint has been seen; false while the door is busy.
    bool Click(const CV50::TPoint& at);
    // Holds the first guest ready in line, pressed where the arrow points: false while none
    // stands ready or the door is busy.
    bool LiftTheGuestAt(const CV50::TPoint& grab);
    // With a guest held, carries them where the arrow now shows their seat, as the hint says, once
    // seen: false while the arrow still points at the line.
    bool DropWhereShown();
    // Lets a held guest go where they were taken (they walk back to the line); a press for one
    // not made yet is withdrawn.
    void LetGo();

private:
    TLRLevel& mLevel;
    TLRTutorialManager& mTutorial;
    std::function<bool(CV50::TPoint&)> mGoOnButton;
    int mStep = -1;
    float mSince = 0;
    float mNextTry = 0;
    bool mWentOn = false; // the step's button to go on was pressed
    // A guest lifted from the line (or the press for one on its way), where, and when it is let
    // go unless the arrow has shown the seat.
    bool mLifted = false;
    CV50::TPoint mLiftedAt;
    float mGiveUp = 0;
};

class TPSTutorialFollower : public TTutorialFollower {
public:
    TPSTutorialFollower(TPSLevel& level, TPSShownTutorial& tutorial, TMouseDoor& door);
    bool Step(float dt) override;
    bool IsOver() const override;

    // The level's sight with the shown frame of the tutorial (its number and arrows).
    static std::function<TBotSight()> Sight(TPSLevel& level, const TPSShownTutorial& tutorial);
    // The arrow's tip.
    CV50::TPoint Tip(int arrow) const;
    // Whether a press at the point reaches something the shown frame lets the player use: an
    // unlocked object, or a free seat the line's groups may take.
    bool Usable(const CV50::TPoint& at) const;
    // What the arrow asked was done: its object clicked, or the held group carried to its seat.
    bool Done(int arrow) const { return mDone[arrow]; }

private:
    // A press at the arrow's tip, once the hint has been seen: the line's first group held for a
    // free seat there (or the group there held), any other object clicked for the heroine's
    // round (while she walks only for a pace that clicks errands ahead); false while the door is
    // busy or the heroine is not to be sent yet.
    bool Follow(int arrow);
    // The held group carried to the seat an arrow points at (once the hint is read), or else to the
    // seat shown by the hint that asked for it, when that hint has gone; false when neither is free.
    bool CarryTheGroup();
    // Whether the point is over an empty seat's place for a group.
    bool FreeSeat(const CV50::TPoint& at) const;
    bool HoldTheFirstGroup();
    TPSCustomerGroup* FirstGroup() const;

    TPSLevel& mLevel;
    TPSShownTutorial& mTutorial;
    int mFrame = -1;
    float mSince = 0;
    bool mDone[2] = {};
    int mPending = -1;       // the arrow whose click is under way at the door
    int mPendingPresses = 0; // the door's presses when it began
    float mHeldSince = 0;    // when the door last held no press
    // The frame whose hint asked for the held group to be seated (-1: none), and the seat it showed.
    int mSeatFrame = -1;
    CV50::TPoint mSeat;
};
