// TFHMgLevel: one run of a mini-game, the cycle that all four games share: a countdown of
// flying texts (3, 2, 1, go), play against the clock with its warning in the last five
// seconds, the time-up text, then the hand-off of the completed sets to the player data as
// the next restaurant level's dish of the day. It reads the level file of the current world
// and level ("level%d%02d.xml", else "level_default.xml"), keeps the time bar, and pumps the
// effect registries every frame. A game derives from it for its rules (hooks below) and reads
// everything game-specific from its sMgGameInfo row.
// The level is a simulation: Update(dt) with the game timer's frame time (0 while paused
// stands everything still), clicks through the mouse handlers. Main thread only.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "minigames/game_info.h"
#include "minigames/timer_warning.h"

#include <memory>

class TiXmlElement;
namespace CV50 {
class TSprite;
}

class TFHMgLevel {
public:
    enum eState { kCountdown = 0, kPlay = 1, kTimeUp = 2, kFinished = 3 };
    static constexpr float kBlinkTime = 5.0f;

    virtual ~TFHMgLevel();
    TFHMgLevel(const TFHMgLevel&) = delete;
    TFHMgLevel& operator=(const TFHMgLevel&) = delete;

    void Update(float dt);
    // The run has ended and its effects are gone.
    bool Finished() const;
    // The time bar: the time left minus the bonus still in flight, and its blinking.
    void UpdateTime();

    virtual bool OnMouseDown(const CV50::TPoint& point) = 0;
    virtual bool OnMouseUp(const CV50::TPoint& point) = 0;
    virtual bool OnMouseMove(const CV50::TPoint& point) = 0;
    // Ends the run at once, effects destroyed, without the hand-off; a non-zero count becomes
    // the result.
    virtual void CheatContinue(unsigned count) = 0;

    int GetState() const { return mState; }
    int GetCountdown() const { return mCountdown; }
    float GetTimeLeft() const { return mTimeLeft; }
    float GetTimeTotal() const { return mTimeTotal; }
    const TFHMgTimerWarning& GetTimerWarning() const { return *mTimerWarning; }
    const std::shared_ptr<CV50::TSprite>& GetTimerSprite() const { return mTimerSprite; }
    const std::shared_ptr<CV50::TSprite>& GetTimerBackSprite() const { return mTimerBackSprite; }
    const sMgGameInfo& GetInfo() const { return mInfo; }

protected:
    // Sets the result key to 0 and makes the warning; the game then reads its level
    // (LoadLevelElement, ReadCommonData) and builds the bar (BuildTimeBar).
    explicit TFHMgLevel(const sMgGameInfo& info);

    // The named element (null: the first one) of the current world's level file (or of the
    // default file); null with an "ERROR: " line when neither has it. The chosen file name is
    // given back.
    const TiXmlElement* LoadLevelElement(const char* element, CV50::str* fileName);
    // The same for any game's row, for the game's status panel.
    static const TiXmlElement* FindLevelElement(const sMgGameInfo& info, const char* element, CV50::str* fileName);
    // The time (the named attribute), the panel texts and the dish the run stocks.
    void ReadCommonData(const TiXmlElement* element, const char* timeAttribute);
    void BuildTimeBar();

    // ---- the game's rules ----
    // The countdown has ended.
    virtual void PlayStarted() {}
    virtual void PlayBeforeClock(float) {}
    virtual void PlayAfterClock(float) {}
    // Every frame that runs, after the state handling.
    virtual void UpdateObjects(float) {}
    // The game's own registries, pumped after the shared ones (fly texts, fly images, trails,
    // stars), whether they are empty, and their deletion. The run owns every effect in them:
    // the game's destructor deletes its own, the base's the shared ones.
    virtual void PumpGameEffects() {}
    virtual bool GameEffectsIdle() const { return true; }
    virtual void DestroyGameEffects() {}
    // Deletes every effect of the run at once: the shared ones, then the game's.
    void DestroyEffects();

    // The shared registries: every live effect's Update, then the removal of finished ones.
    static void PumpSharedEffects();
    static bool SharedEffectsIdle();
    void StartFlyText(const char* label, const CV50::str& argument, const CV50::TVec2& position,
                      const CV50::TVec2& box, const char* curves);

    const sMgGameInfo& mInfo;
    int mState = kCountdown;
    int mCountdown = 3;
    float mTimeLeft = 0.0f;
    float mTimeTotal = 0.0f;
    std::unique_ptr<TFHMgTimerWarning> mTimerWarning;
    std::shared_ptr<CV50::TSprite> mTimerBackSprite;
    std::shared_ptr<CV50::TSprite> mTimerSprite;
    float mBlinkSpeed = -2.7f;

private:
    void HandOff();
    CV50::TVec2 mBonusEnd;
    bool mBonusEndWritten = false;
};
