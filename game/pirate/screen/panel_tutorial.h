// TPSPanelTutorial ("PS_PanelTutorial"): the window that shows the pirate ship's tutorials, the
// game loop's child "ps_paneltutorial": a frame-tutorial panel (framework/tutorial_frames_panel.h)
// with the hint box "ps_hint", its text "ps_tutorialtext", the skip-frame button
// "ps_skip_frame" (shown only on frames that allow it) and the Lua functions "PS_SkipFrame" and
// "PS_SkipTutorial", over the eleven tutorials of its collection. The game loop sets a level's
// tutorial up as the level starts and runs the panel once more on every press. Main thread only.
#pragma once
#include "framework/tutorial_frames_panel.h"
#include "pirate/tutorial.h"

class TPSLevel;

class TPSPanelTutorial : public TTutorialFramesPanel {
public:
    TPSPanelTutorial();

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TPSPanelTutorial"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TWindow::IsKindOf(id); }

    // The named tutorial over the level, started (nothing shows for a name it does not know).
    void Setup(const CV50::str& name, TPSLevel* level);
    // The named tutorial over the level, started when the first one ends.
    void SetupSecond(const CV50::str& name, TPSLevel* level);
    void SetSpriteHolder() {}
    // The level is left or restarted: the tutorial is skipped and the one current after that
    // goes back to its frame 0.
    void ResetTutorial();

private:
    void TutorialSkipped() override;

    TPSTutorialCollection mCollection;
};

CV50::TWindow* TPSPanelTutorialDynamicCreate();
