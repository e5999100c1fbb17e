// TMouseDoor: the one mouse door of every player that is not a person (the level bots, the tests'
// scripted players). It keeps a player's pace itself, so no caller can act faster than a hand:
//  - presses at least the pace's gap apart;
//  - a press on a thing waits until the thing has looked as it does now for at least the pace's
//    reaction (a group ready in line, a request shown, a dish done, a bubble), and a click, which
//    sends the heroine, also until she has been seen standing as she stands (idle, or what she
//    holds) that long, unless she is still walking (a click queued ahead);
//  - the pointer travels at the pace's speed: a click first moves there, a drag is press, travel
//    and release, every frame of the way a move the level sees; a hold is a drag whose way on the
//    player learns only after the press (a tutorial that shows the seat once the guest is up);
//  - with the pace's chance a press lands off the aimed point (its own generator, seeded from
//    the play's seed, so it never shifts the level's draws);
//  - after a new tutorial hint has come into view, no press for the pace's reading time: the pause
//    is the hint's, counted from its coming while it shows or has been out of view for less than a
//    reaction (a panel passing over it); a hint seen gone (its timer ran out) holds nothing back,
//    and another hint starts a pause of its own. A hint that comes back as it was is not new.
// What a player sees is read each frame through the door's sight, one form per restaurant
// family (bot_sight.cpp); the door hands its points to a TBotMouse (the level's handlers, or
// the program's event entry in a test of the running program). A gesture asked for while
// another is under way is refused; a thing that changes or leaves the sight before its press
// drops the gesture, as a player would think again, and so does a caller who withdraws it before
// its press. Main thread only.
#pragma once
#include "core/rect.h"
#include "core/vec.h"

#include <cstdint>
#include <functional>
#include <random>
#include <unordered_map>

class TBotMouse;
class TLRLevel;
class TPSLevel;

// How a player acts.
struct TPace {
    float reaction = 0.3f;       // seconds a thing must have been seen before a press on it
    float pressGap = 1.0f / 3;   // least seconds between two presses
    float speed = 4000.0f;       // pointer travel, pixels a second
    float scatterChance = 0.0f;  // the share of presses that land off the aimed point
    float scatterPixels = 0.0f;  // how far off they land
    int queueAhead = 0;          // errands clicked ahead while the heroine is on her way
    float read = 0.0f;           // seconds each new tutorial hint is read before the next press

    // The fast bot: 0.3 s reaction, three presses a second, a quick hand that never misses, and
    // one errand at a time (it waits for the heroine to stand before sending her on).
    static TPace Fast();
    // The person-like player: 0.6 s reaction, two presses a second, a hand's speed (1500 px/s),
    // one press in ten landing 20 px off, one errand at a time (its errands clicked ahead while
    // she walks, picked from the hands she holds now, lost her more than they gained).
    static TPace Person();
};

// What a player sees in one frame: each visible thing (by its address) and a summary of how it
// looks, the heroine (null when there is none) and whether she stands idle, and the tutorial's
// hint (null when none is shown).
struct TBotSight {
    std::unordered_map<const void*, uint64_t> things;
    const void* heroine = nullptr;
    bool heroineIdle = false;
    const void* hint = nullptr;

    // The sight of each family's level, as its screen shows it.
    static std::function<TBotSight()> Of(const TLRLevel& level);
    static std::function<TBotSight()> Of(TPSLevel& level);
    // The sight with a tutorial's hint on the screen, looking as "look" says; a look of 0 is out
    // of sight.
    static std::function<TBotSight()> WithHint(std::function<TBotSight()> sight, const void* hint,
                                               std::function<uint64_t()> look);
};

class TMouseDoor {
public:
    TMouseDoor(TBotMouse& hand, std::function<TBotSight()> sight, const TPace& pace, uint32_t seed);

    // One frame of dt seconds of game time (0 while paused: nothing moves): looks, then carries
    // the gesture under way on. Call it once a frame, before the player decides.
    void Step(float dt);

    // No gesture is under way: the player may ask for the next.
    bool Free() const { return mPhase == kNone; }
    // A click on the thing at the point; false (and nothing done) while another gesture is under way.
    bool Click(const void* thing, const CV50::TPoint& at);
    // A press on the thing, travel to the point and release there over the drop thing (it too must
    // have looked as it does for the reaction at the press; null: anywhere); false while another
    // gesture is under way or a thing is not in sight.
    bool Drag(const void* thing, const CV50::TPoint& from, const void* onto, const CV50::TPoint& to);
    // A press on the thing at the point, kept down once made; false while another gesture is
    // under way or the thing is not in sight.
    bool Hold(const void* thing, const CV50::TPoint& at);
    // The held press carried to the point and released there; false unless a press is held.
    bool Carry(const CV50::TPoint& to);
    // The press of a Hold is made and waits for Carry.
    bool Held() const { return mPhase == kHeld; }
    // The gesture under way is given up before its press is made (the player thinks again); false,
    // and nothing changed, once the press is made or when no gesture is under way.
    bool Withdraw();

    // Seconds the thing has looked as it does now (0 when it is not in sight).
    float Age(const void* thing) const;
    // Whether the thing has been in sight, looking as it does, for the pace's reaction.
    bool Seen(const void* thing) const;
    bool HeroineIdle() const { return mSight.heroineIdle; }
    // Whether the heroine has been seen standing idle for the pace's reaction.
    bool HeroineSeenIdle() const;
    // A new hint is still being read: no press yet, whoever makes it (a button pressed without a
    // screen waits for this as a press at the door does).
    bool Reading() const;
    // Seconds of game time until the newest hint has been read (0 once it has).
    float ReadingLeft() const;
    // The game time the door has seen.
    float Now() const { return mTime; }
    int GetPresses() const { return mPresses; }
    // The gestures begun so far: a caller tells its own gesture by the count when it began.
    int GetGestures() const { return mGestures; }
    const CV50::TPoint& GetPointer() const { return mPointer; }
    const TPace& GetPace() const { return mPace; }

private:
    enum ePhase { kNone, kToPress, kHeld, kToRelease };
    // Moves the pointer toward the point by this frame's travel; true when it is there.
    bool Travel(const CV50::TPoint& to, float dt);
    // Whether the thing may be pressed now: seen long enough, unchanged since the gesture began.
    bool Ripe(const void* thing, uint64_t looked) const;
    float HeroineAge() const { return mTime - mHeroineSince; }
    CV50::TPoint Scattered(const CV50::TPoint& at);

    TBotMouse& mHand;
    std::function<TBotSight()> mSee;
    TPace mPace;
    std::mt19937 mAim;
    TBotSight mSight;
    std::unordered_map<const void*, float> mSince; // when each thing last changed its look
    float mHeroineSince = 0;
    uint64_t mHeroineLook = 0;
    float mHintSince = -1e9f; // when the last new hint came into view
    uint64_t mHintLook = 0;
    static constexpr float kInView = -1.0f;
    float mHintGone = kInView; // when the hint last went out of view (kInView while it shows)
    float mTime = 0;
    float mLastPress = -1e9f;
    int mPresses = 0;
    int mGestures = 0;
    CV50::TVec2 mTravelled; // the pointer's exact place between whole pixels
    CV50::TPoint mPointer;

    // The gesture under way.
    ePhase mPhase = kNone;
    bool mClick = false;
    bool mHold = false;
    const void* mThing = nullptr;
    const void* mOnto = nullptr;
    uint64_t mThingLook = 0, mOntoLook = 0;
    CV50::TPoint mFrom, mTo;
};
