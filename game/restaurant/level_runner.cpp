// TLRLevelRunner: the kitchen's classes and the tutorial over the shared headless runner.
#include "restaurant/level_runner.h"

#include "restaurant/kitchen_classes.h"
#include "restaurant/tutorial_manager.h"

TLRLevelRunner::TLRLevelRunner(const std::string& resourcesFolder, uint32_t seed)
    : THeadlessLevelRunner(resourcesFolder, seed)
{
    RegisterKitchenClasses(mFactory);
}

TLRLevel& TLRLevelRunner::StartLevel(unsigned level, int mode, const std::function<void(TLevelData&)>& prepare)
{
    TLRLevel& built = THeadlessLevelRunner::StartLevel(level, mode, prepare);
    // As the game-loop window does once the level is built: no tutorial until Start is pressed.
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        tutorial->StartTutorial(0);
    return built;
}

void TLRLevelRunner::StartTutorial()
{
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance(); tutorial && GetLevel())
        tutorial->StartTutorial(int(GetUser().GetCurrLevelNum()));
}

void TLRLevelRunner::SkipTutorial()
{
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        tutorial->SkipTutorial();
}
