// TLRTutorialManager: the level's tutorial. A tutorial is a chain of steps; each step shows a hint
// on the tutorial panel, locks the level so that only what the step is about can be used, and
// waits until the customers, the heroine or the kitchen objects report it done (Complete); while
// it is read or acted on it holds the level's day (HoldsTheDay). The story chains start at fixed
// casual levels; short context hints follow an upgrade of the coffee machine, the dish holder,
// the jukebox or the chili, once per story block. Each step's hint and locks come from
// "config/levels/tutorial2.xml" (the root's "step" elements, and the context steps of a world
// from its "world_<n>" element). A file whose step names a step, an object kind or a product the
// game does not know is named in one line, and no tutorial starts: the step would wait for good.
// The level makes one per level start and updates it before its objects.
// Two rules keep a lesson at its reader's pace. A hint that waits for its reader (it ends on its
// own or on its OK) teaches what to do next: a press on what the step after it opens reads the
// hint and goes on to that step, which takes the press (ILessonPresses, asked by the level's
// mouse door). A hint that only tells (it holds the level and opens nothing), whose event comes
// before a newcomer could have read it, stays, its OK shown, until it could have been (a second a
// word) or its OK is pressed, when the step after it is itself one that waits for its reader, so
// that nothing that step waits for can pass meanwhile. Main thread only.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "framework/game_tags.h"
#include "framework/singleton.h"
#include "restaurant/lesson_presses.h"
#include "restaurant/tutorial_steps.h"
#include "script/lua_bind.h"

class TiXmlElement;
class TLRCustomerPlace;
class TLRLevel;
class TLRTutorialPanel;

namespace CV50 {
class TWindow;
}

class TLRTutorialManager : public Singleton<TLRTutorialManager>, public CV50::TLuaBindable, public ILessonPresses {
public:
    // A newcomer reads a hint at about a word a second.
    static constexpr float kReadingPerWord = 1.0f;

    // The hint of one step.
    struct sPanelDesc {
        bool mHidden = true;
        bool mSkipButton = false;
        bool mTimed = false;
        float mSkipTimer = 0.0f;
        CV50::TPoint mHintPos;
        CV50::str mText;
        bool mArrow = false;
        CV50::TPoint mArrowPos;
        eDirection mArrowDir = kDirectionUp;

        // Writes what the step element gives; a hidden hint keeps everything else.
        void load(const TiXmlElement* element);
    };

    // What one step leaves usable.
    struct sLockDesc {
        // Place modes: 0 locked, 1 unlocked, 2 unlocked when empty, 3 unlocked when occupied.
        static constexpr int kPlaces = 7;

        bool mLockAll = true;
        int mPlaces[kPlaces] = {};
        bool mUnlockOrder = false;
        bool mUnlockMood = false;
        bool mUnlockPickup = false;
        bool mNoCooking = false;
        eProduct mSource = kProductNone;
        eProduct mStation = kProductNone;
        eObjectID mObjectKind = kObjectNone;
        unsigned mObjectNumber = 0;
        // The highest seat "unlock_place" names by its number (1 to 6), 0 for none.
        int mNamedSeat = 0;

        // Writes what the step element gives; "lock_all" 0 keeps everything else.
        void load(const TiXmlElement* element);
    };

    // Reads the step descriptions and publishes "LR_SkipTutorial" and "LR_SkipTutorialStep".
    TLRTutorialManager();
    ~TLRTutorialManager() override;

    // The game-loop window's hint panel and skip button (either may be null: no window).
    void SetPanel(TLRTutorialPanel* panel) { mPanel = panel; }
    void SetSkipButton(CV50::TWindow* button) { mSkipButton = button; }

    // Chooses and starts the tutorial of the level; 0 (the level only being built), any mode but
    // the casual story or a missing file leaves no step and the level unlocked.
    void StartTutorial(int level);
    // Makes the step current: brings in its guest, shows its hint and sets its locks.
    void StartStep(eTutorial step);
    // The step's event: it is done; ignored unless it is the running step. A hint that only tells
    // and came too soon to be read waits for its reader first (the header's rule).
    void Complete(eTutorial step);
    // Counts the running step's time on the level's frame time; a timed step completes itself.
    // While the step's guest is dragged, its arrow points at the seat that takes them.
    void Update(float dt);
    // Completes the running step (the hint's skip-step button).
    void SkipStep() { Finish(mCurrentStep); }
    // Ends the tutorial at once, without a context hint.
    void SkipTutorial();
    // The skip button: ends the tutorial and reports the skipped step.
    void SkipTutorialLua();
    bool NeedNextStep() const { return !tutorialSteps::IsLastStep(mCurrentStep); }
    // The step waits for an action of the player: it opens the line or leaves something usable in
    // the locked level (an arrow alone only shows where something stands).
    bool AsksForSomething(eTutorial step) const;
    // The running step's hint shows its skip-step button (its own, or while it waits to be read).
    bool ShowsSkipButton() const;
    // How long a newcomer takes to read the step's hint: a second a word.
    float ReadingTime(eTutorial step) const;

    // ---- the presses (ILessonPresses) ----
    // A shown hint that ends on its own, or that waits to be read.
    bool WaitsForReader() const override;
    // The next step's openings; the last step's, or an open next step's, lift every lock.
    void OpenNext(const std::function<void()>& liftAll) override;
    // Completes the running step.
    bool Read() override;

    eTutorial GetCurrentStep() const { return mCurrentStep; }
    // Whether the running step holds the day (TDayClock), read by the level at the start of each
    // frame. A step holds while the player reads its hint or does what it asks: a locked step
    // holds unless it waits on the kitchen's own work (a station finishing, a request rising) or
    // on a request to answer while none is open, since the kitchen must run for those to come; a
    // step marked "no_cooking" holds whatever it waits for. A step that leaves the level open
    // holds while its hint is read: until the player first acts in it (sends the heroine, lifts
    // a guest).
    bool HoldsTheDay() const;
    float GetStepTime() const { return mStepTime; }
    const sPanelDesc& GetPanelDesc(eTutorial step) const { return mPanels[step]; }
    const sLockDesc& GetLockDesc(eTutorial step) const { return mLocks[step]; }
    // Where the running step's arrow points now (the step's own place, the seat it opens while
    // its guest is dragged, on a serving step the guest who waits for the dish in the heroine's
    // hands, on a stove's request step the stove whose request is open); false when no arrow
    // shows.
    bool GetShownArrow(CV50::TPoint& end, eDirection& direction) const;
    // The step that runs, set directly by the kitchen's own tests without a level.
    void SetCurrentStep(eTutorial step) { mCurrentStep = step; }

private:
    // The step is done now: the metrics hear of it, and the next step starts or the tutorial ends.
    void Finish(eTutorial step);
    // The hint only tells and its event came before it could have been read: it waits (timed to
    // its reading's end, its skip-step button shown); false when it does not.
    bool HoldForReading();
    // What the step's lock description leaves usable in a locked level: places, the window, the
    // line's pickups, sources, stations and objects.
    void Open(eTutorial step);
    // Loads the descriptions of the "step" children of the element, whose names the manager's
    // construction found known.
    void LoadSteps(const TiXmlElement* parent);
    // Why the chain from the step could not be played to its end in the level as built, or an
    // empty text: a step of it the file does not describe, a seat, object, source or station a
    // step opens that the level lacks, a guest it brings in who orders nothing. Such a lesson
    // would wait for good: the level starts without it.
    CV50::str ChainFault(eTutorial first, const TLRLevel& level) const;
    void SetupPanel();
    void SetupLock();
    // Opens the seats the step names on the locked level.
    void OpenSeats(TLRLevel& level, eTutorial step) const;
    // Moves the arrow between the step's own place and the seat it opens as a guest is lifted
    // and let go: only that seat takes the guest, so a player must be shown which it is.
    void FollowTheDraggedGuest();
    // The first seat the step opens; null when it opens none (or no level).
    const TLRCustomerPlace* OpenSeat() const;
    // A serving step's arrow, moved from the seated guest it was written for to the one who
    // waits for the dish in the heroine's hands; the bonus step's, to the guest whose bonus is up
    // (which of the pair the celebrity sat at is the line's).
    CV50::TPoint OnTheServedGuest(const CV50::TPoint& arrow) const;
    // A stove request step's arrow, moved from the stove it was written for to the one whose
    // request is open.
    CV50::TPoint OnTheOpenRequest(const CV50::TPoint& arrow) const;
    void ShowArrow();
    // Loads the current world's context steps over the root's.
    void PrepareContextTutorial();
    // Starts the first context hint due at this level; false when none is.
    bool StartContextTutorial();
    // Marks the context hint just completed as shown in the story block.
    void FinishContextTutorial();
    // No step: the panel and skip button hidden, the level unlocked.
    void EndTutorial();
    void SetPanelVisible(bool visible);
    void SetSkipButtonVisible(bool visible);

    TLRTutorialPanel* mPanel = nullptr;
    CV50::TWindow* mSkipButton = nullptr;
    eTutorial mCurrentStep = kTutorialNone;
    float mStepTime = 0.0f;
    float mSkipCountdown = 0.0f;
    bool mTimed = false;
    // The arrow points at the open seat (a guest is being dragged).
    bool mArrowOnSeat = false;
    // The player has acted since the step began (an open level's hint has been read).
    bool mPlayerActed = false;
    // The running hint's event came before it could be read: it waits, its skip-step button shown.
    bool mHeldForReading = false;
    // The file was read and names nothing unknown: without it no tutorial starts.
    bool mLoaded = false;
    sPanelDesc mPanels[tutorialSteps::kCount];
    sLockDesc mLocks[tutorialSteps::kCount];
    // The steps the file describes.
    bool mDescribed[tutorialSteps::kCount] = {};
};
