// TLRJukeBox: the states, the notes and the gauge.
#include "restaurant/jukebox.h"

#include "framework/build_read.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/day_clock.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"

// Runs a cycle of four states on one animated sprite with a gauge as its child. Interact moves the
// ready box to kPlaying, Update counts the tune time down to kTuneOver, and there the box stays
// until a caller sets kWorking. That state sends out the notes while the rest time runs, then
// leads back to kReady. SetState holds the entry actions and loads mCountdown, which the tune and
// the rest share, so a state change has to go through it.
TLRJukeBox::TLRJukeBox() : mSprite(kitchen::GameClockSprite(0)), mProgress(CV50::TSprite::Create(-1, nullptr))
{
    mSprite->AddChild(mProgress);
    fx::AddSprite(mSprite);
}

TLRJukeBox::~TLRJukeBox()
{
    // Pairs with fx::AddSprite in the constructor. The gauge was never added on its own, so only
    // the parent is removed.
    fx::RemoveSprite(mSprite);
}

void TLRJukeBox::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    mTuneTime = buildRead::Float(level, "tune_time", buildRead::kDuration);
    mRestTime = buildRead::Float(level, "rest_time", buildRead::kDuration);
    mCountdown = mTuneTime;
    mSprite->SetTexture(kitchenArt::NeededAnimation(level, "texture", true));
    mProgress->SetTexture(kitchenArt::Picture(level, "texture_progress", true));
    mProgress->SetVisible(false);
    mSound = buildRead::Text(level, "sound", buildRead::Or{""});
    kitchenArt::Place(*mProgress, buildRead::Pair(level, "texture_progress_pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()}));
    // Entering kWorking loads the rest time, shows the gauge and grants five notes. The two lines
    // after it take back the notes and the work animation, so a new box just rests, closed.
    SetState(kWorking);
    mNotesLeft = 0;
    PlayAnimation("close");
}

bool TLRJukeBox::Interact()
{
    if (mState == kReady) {
        SetState(kPlaying);
        fx::PlaySound(mSound);
    }
    return mState == kPlaying;
}

void TLRJukeBox::SetState(int state)
{
    if (state == mState)
        return;
    switch (state) {
    case kReady:
        // The tune time is loaded here, not on entering kPlaying, so the countdown stands still at
        // its full value until the heroine starts the box.
        mCountdown = mTuneTime;
        PlayAnimation("ready");
        break;
    case kPlaying:
    case kTuneOver:
        mProgress->SetVisible(false);
        break;
    case kWorking:
        PlayAnimation("work");
        mCountdown = mRestTime;
        mNotesLeft = kNotesPerPlay;
        mNoteCountdown = kNoteInterval;
        mProgress->SetVisible(true);
        break;
    default:
        break;
    }
    mState = state;
}

void TLRJukeBox::Update(float dt)
{
    // The tune and the rest run on the day, as every power the player buys does; the notes are
    // the tune's show and go with the frame.
    if (mState == kPlaying) {
        mCountdown -= TDayClock::Share(dt);
        if (mCountdown < 0.0f)
            SetState(kTuneOver);
    } else if (mState == kWorking) {
        if (mNotesLeft > 0) {
            mNoteCountdown -= dt;
            if (mNoteCountdown <= 0.0f) {
                // The interval restarts in full and at most one note leaves per update, so a long
                // frame delays the later notes instead of releasing several at once. At a steady
                // rate the fifth note comes about 1.0 s after the start.
                mNoteCountdown = kNoteInterval;
                --mNotesLeft;
                new TFHFXNote(); // the note registry owns it
                if (mNotesLeft == 0)
                    PlayAnimation("close");
            }
        }
        mCountdown -= TDayClock::Share(dt);
        // The gauge is refreshed before the state changes, so it is full when the box becomes
        // ready. It stays visible until the tune starts.
        UpdateProgress();
        if (mCountdown < 0.0f)
            SetState(kReady);
    }
}

void TLRJukeBox::UpdateProgress()
{
    // With a rest time of 20 and 5 left, the share is 1 - 5/20 = 0.75. The test avoids a division
    // by zero, and a share slightly above 1 on the last frame is clamped by ShowLowerShare.
    const float share = mRestTime > 0.0f ? 1.0f - mCountdown / mRestTime : 1.0f;
    kitchen::ShowLowerShare(*mProgress, share, true);
}

void TLRJukeBox::PlayAnimation(const char* name)
{
    mSprite->Stop();
    mSprite->Play(CV50::str(name));
}

void TLRJukeBox::SetLayer(int layer)
{
    mSprite->SetLayer(layer);
    TLRObject::SetLayer(layer);
}

void TLRJukeBox::SetPosition(const CV50::TVec2& position)
{
    TLRObject::SetPosition(position);
    // The gauge is not moved here: it is a child of mSprite and got its offset in Init.
    kitchenArt::Place(*mSprite, position);
}

void TLRJukeBox::SetTint(const CV50::TColor& colour)
{
    mSprite->GetDrawSpec().mColor = colour;
    mProgress->GetDrawSpec().mColor = colour;
}
