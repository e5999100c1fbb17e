// TExtendedSound: one sound effect of "config/sounds.xml" with the game's rules on top of its
// sound asset: a volume in percent scaled by the player's sound level, a limit on the voices
// sounding at once, and a minimum spacing between plays, kept by a TSoundDelay frame task.
// TSoundDelay: that task; each time it fires one pending play is used up and, while more are
// pending, the next one sounds. Main thread only.
#pragma once
#include "core/anim_task.h"
#include "sound/sound_callback.h"

#include <list>
#include <memory>

class TiXmlElement;
namespace CV50 {
class TClock;
class TSound;
class TSoundInstance;
} // namespace CV50

class TExtendedSound : public CV50::TSoundCallBack {
public:
    // Reads "max_instances", "volume" and "delay" (absent: 0). The sound may be null (its file
    // is missing); the delays run on the clock, or on the platform's time when it is empty.
    TExtendedSound(const TiXmlElement& element, std::shared_ptr<CV50::TSound> sound,
                   std::shared_ptr<CV50::TClock> delayClock = {});
    ~TExtendedSound() override;

    // Sounds at once when no play is pending; otherwise when the delays before it have passed.
    void Play();
    // Sounds one voice and starts the delay to the next pending play.
    void DoPlay();
    // Called when a delay has passed.
    void OnDelayOver();
    void Stop();
    void Pause();
    void Resume();
    // Forgets the voices that are done playing.
    void UpdateQueue();

    void OnComplete(const std::shared_ptr<CV50::TSoundInstance>& instance, bool playedToEnd) override;

    int GetPendingPlays() const { return mPendingPlays; }
    float GetVolume() const { return mVolume; }
    const std::list<std::shared_ptr<CV50::TSoundInstance>>& GetInstances() const { return mInstances; }

private:
    std::shared_ptr<CV50::TSound> mSound;
    int mPendingPlays = 0;
    float mVolume = 0.0f;
    int mDelay = 0;
    int mMaxInstances = 0;
    std::list<std::shared_ptr<CV50::TSoundInstance>> mInstances;
    std::shared_ptr<CV50::TClock> mDelayClock;
    // Cleared when the effect goes, so that a delay still in the task list does nothing.
    std::shared_ptr<TExtendedSound*> mSelf;
};

class TSoundDelay : public CV50::TAnimTask {
public:
    TSoundDelay(std::weak_ptr<TExtendedSound*> sound, std::shared_ptr<CV50::TClock> clock);
    // Fires once: returns false, which ends the task.
    bool Animate() override;

private:
    std::weak_ptr<TExtendedSound*> mSound;
};
