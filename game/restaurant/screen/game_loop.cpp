// TLRGameLoop: the level loop's family of worlds 2 to 6.
#include "restaurant/screen/game_loop.h"

#include "framework/utils.h"
#include "restaurant/kitchen_classes.h"
#include "restaurant/level.h"
#include "restaurant/score_sys.h"
#include "restaurant/screen/child_window.h"
#include "restaurant/screen/panel_tutorial.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"

// Fills in the points where the shared level loop leaves a choice: which level is built, how its
// scores and tutorial start, when it ends and which step follows. The score system is created with
// the window, initialised through InitScore at each level start and deleted after the level. The
// tutorial panel and skip button are found once the child windows exist, then handed to the
// tutorial manager at every start.
CV50::TWindow* TLRGameLoopDynamicCreate()
{
    return new TLRGameLoop;
}

CV50::TClassId TLRGameLoop::ClassId()
{
    // The address of the creation function serves as the class id, which makes it unique without a
    // list of numbers to maintain.
    return reinterpret_cast<CV50::TClassId>(&TLRGameLoopDynamicCreate);
}

TLRGameLoop::TLRGameLoop() : TLevelLoop("LR", "scripts/log_ride/lr_")
{
    RegisterKitchenClasses(mFactory);
    TLRScoreSys::Create();
}

TLRGameLoop::~TLRGameLoop()
{
    // The level must go while the score system and mFactory still exist; the base destructor
    // resets the level too, but runs only after this class's members are destroyed.
    DropLevel();
    TLRScoreSys::Delete();
}

void TLRGameLoop::PostChildrenInit(CV50::TWindowStyle& style)
{
    TLevelLoop::PostChildrenInit(style);
    mTutorialPanel = FindScriptChild<TLRTutorialPanel>(*this, "lr_paneltutorial");
    mSkipButton = FindScriptChild(*this, "lr_button_skip");
}

TLRLevel* TLRGameLoop::GetLevel() const
{
    // The unchecked cast holds because CreateLevel makes nothing but a TLRLevel. A null level
    // stays null.
    return static_cast<TLRLevel*>(GetLoopLevel());
}

std::unique_ptr<ILoopLevel> TLRGameLoop::CreateLevel()
{
    return std::make_unique<TLRLevel>();
}

void TLRGameLoop::InitScore()
{
    if (TLRScoreSys* score = TLRScoreSys::GetInstance())
        score->Init();
}

void TLRGameLoop::StartTutorial()
{
    if (TUtils* utils = TUtils::GetInstance())
        utils->PrepareGuideContext();
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance()) {
        tutorial->SetPanel(mTutorialPanel);
        tutorial->SetSkipButton(mSkipButton);
        tutorial->StartTutorial(0);
    }
}

bool TLRGameLoop::KeepsRunning(const ILoopLevel& level) const
{
    // Level 1 keeps running even once it is finished, so the loop does not end it by itself.
    return !level.Finished() || TUserData::GetInstance()->GetCurrLevelNum() == 1;
}

int TLRGameLoop::StepAfterWin() const
{
    TUserData* user = TUserData::GetInstance();
    return nextStep::AfterWin(user->GetCurrLevelNum(), user->mLevelInWorld, user->mWorld,
                              [user](int comic) { return !user->IsNeedShowComics(comic); });
}

int TLRGameLoop::StepAfterReset() const
{
    return nextStep::AfterReset(TUserData::GetInstance()->mLevelInWorld);
}
