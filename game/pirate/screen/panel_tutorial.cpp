// TPSPanelTutorial: the ship's tutorials on the shared frame-tutorial panel.
#include "pirate/screen/panel_tutorial.h"

#include "framework/utils.h"
#include "shell/user_data.h"

// Finds a tutorial by name in the panel's own collection, ties it to the level and hands it to the
// shared frame panel, to run at once (Setup) or after the current one (SetupSecond). A skip is
// noted in the current game mode's record, where the game loop has put its own start value before.
CV50::TWindow* TPSPanelTutorialDynamicCreate()
{
    return new TPSPanelTutorial;
}

CV50::TClassId TPSPanelTutorial::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TPSPanelTutorialDynamicCreate);
}

TPSPanelTutorial::TPSPanelTutorial()
    : TTutorialFramesPanel({"PS_SkipTutorial", "PS_SkipFrame", "ps_tutorialtext", "ps_skip_frame", "ps_hint"},
                           TUtils::kGameTimer, true)
{
}

void TPSPanelTutorial::Setup(const CV50::str& name, TPSLevel* level)
{
    TPSTutorial* tutorial = mCollection.GetTutorial(name);
    Start(tutorial ? tutorial->SetLevel(level) : nullptr);
}

void TPSPanelTutorial::SetupSecond(const CV50::str& name, TPSLevel* level)
{
    TPSTutorial* tutorial = mCollection.GetTutorial(name);
    Chain(tutorial ? tutorial->SetLevel(level) : nullptr);
}

void TPSPanelTutorial::ResetTutorial()
{
    if (!GetTutorial())
        return;
    Skip();
    // Asked for again because Skip can change which tutorial is current or leave none.
    if (TTutorial* current = GetTutorial())
        current->Init(current->GetElement());
}

void TPSPanelTutorial::TutorialSkipped()
{
    if (TUserData* player = TUserData::GetInstance())
        player->mModes[player->mModeIndex].mTutorialSkip = 1;
}
