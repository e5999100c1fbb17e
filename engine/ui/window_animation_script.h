// TWindowAnimationScript: runs the key-frame Lua of animation instances in the window script
// (its window manager's) and reads back the commands it left in the global "thisAnim". The
// window manager installs it for the rendering layer while it is the active manager.
#pragma once
#include "render/animation_script.h"

namespace CV50 {

class TScript;

class TWindowManager;

class TWindowAnimationScript : public TAnimationScript {
public:
    explicit TWindowAnimationScript(TWindowManager* manager) : mManager(manager) {}

    bool Run(const str& text) override;
    TAnimationCommands RunKeyFrame(const str& text) override;

private:
    TScript* Script() const;

    TWindowManager* mManager; // the owner
};

} // namespace CV50
