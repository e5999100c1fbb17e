// TLRJukeBox: the juke box. The heroine starts it when it is ready (Interact) and stays while
// it tunes up; when the tune time is over the level lifts the waiting customers' moods and
// sets it playing: it plays its animation, sends out five notes 0.2 s apart and rests, with a
// gauge that fills until it is ready again. A new juke box starts resting, without notes.
// The level watches its state every frame (iLRJukeBox). Main thread only.
#pragma once
#include "restaurant/kitchen_roles.h"
#include "restaurant/object.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

class TLRJukeBox : public TLRObject, public iLRJukeBox {
public:
    // kReady .. kWorking (iLRJukeBox) are ready, tuning, tune complete and playing (then
    // resting); kNew is a juke box not yet initialised.
    static constexpr int kNew = 4;
    static constexpr int kNotesPerPlay = 5;
    static constexpr float kNoteInterval = 0.2f;

    TLRJukeBox();
    ~TLRJukeBox() override;

    // When ready, starts tuning and plays the sound; true exactly while tuning.
    bool Interact();

    eObjectID GetObjectID() const override { return kObjectJukebox; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectJukebox; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(const CV50::TColor& colour) override;

    int GetState() const override { return mState; }
    // The entry actions of the new state; setting the current state again does nothing.
    void SetState(int state) override;

    float GetCountdown() const { return mCountdown; }
    int GetNotesLeft() const { return mNotesLeft; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetSprite() const { return mSprite; }
    const std::shared_ptr<CV50::TSprite>& GetProgress() const { return mProgress; }

private:
    // The gauge shows the part of the rest time that has passed; full without a rest time.
    void UpdateProgress();
    void PlayAnimation(const char* name);

    std::shared_ptr<CV50::TAnimatedSprite> mSprite;
    std::shared_ptr<CV50::TSprite> mProgress;
    int mState = kNew;
    float mTuneTime = 0.0f;
    float mRestTime = 0.0f;
    float mCountdown = 0.0f;
    int mNotesLeft = 0;
    float mNoteCountdown = 0.0f;
    CV50::str mSound;
};
