// TSHPanelTutorial: the shop's tutorial panel and its one tutorial.
#include "shop/panel_tutorial.h"

#include "framework/utils.h"
#include "shell/user_data.h"

CV50::TWindow* TSHPanelTutorialDynamicCreate()
{
    // As with the buy panel, the address of this creator is the class id.
    return new TSHPanelTutorial;
}

CV50::TClassId TSHPanelTutorial::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TSHPanelTutorialDynamicCreate);
}

TSHPanelTutorial::TSHPanelTutorial()
    : TTutorialFramesPanel({"SkipSHTutorial", "SkipSHFrame", "tutorialtext", "skip_frame", "hintsh"},
                           TUtils::kGameTimer, false)
{
}

void TSHPanelTutorial::SetupShopTutorial(CV50::str const& name, TSHUpgradesList* list)
{
    TTutorial_Shop* tutorial = mCollection.GetTutorial(name);
    // A tutorial without frames would lock the list for good.
    if (!tutorial || tutorial->GetFrameCount() <= 0) {
        // Starting null leaves no tutorial running on the panel, in place of one that could never
        // be finished.
        Start(nullptr);
        return;
    }
    // The list is set before the start, so that the tutorial already has it when its first frame
    // comes up.
    tutorial->SetUpgradesList(list);
    Start(tutorial);
}

void TSHPanelTutorial::TutorialSkipped()
{
    // The skip is stored for the player's current mode only; the other modes keep their own flag.
    if (TUserData* player = TUserData::GetInstance())
        player->mModes[player->mModeIndex].mTutorialSkip = 1;
}
