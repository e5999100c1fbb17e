// TAnimationScript: how key-frame Lua reaches the window script. Rendering sits below the
// script host and the windows, so the layer that owns the window script (ui) installs the one
// implementation; without it Lua key frames run nothing and answer no commands.
#pragma once
#include "core/str.h"

namespace CV50 {

// What a Lua key frame asked for through the fields of its instance's record; the numbers are
// kNone when the field was not set.
struct TAnimationCommands {
    static constexpr double kNone = -100;

    str mJumpTo;
    str mSwitchToTimeline;
    double mDelay = kNone;
    double mTextureFrame = kNone;
    double mDefaultTime = kNone;
};

class TAnimationScript {
public:
    virtual ~TAnimationScript() = default;

    // The installed script, or null.
    static TAnimationScript* Get() { return mInstalled; }
    // Installs (null removes) the script; the installer removes it before it goes away.
    static void Install(TAnimationScript* script) { mInstalled = script; }

    // Runs the text in the window script; false when there is no script to run it in.
    virtual bool Run(const str& text) = 0;
    // Runs the text, then reads the command fields of the global "thisAnim" and clears the
    // ones that were set. A "thisAnim" that is no table answers no commands.
    virtual TAnimationCommands RunKeyFrame(const str& text) = 0;

private:
    static TAnimationScript* mInstalled;
};

} // namespace CV50
