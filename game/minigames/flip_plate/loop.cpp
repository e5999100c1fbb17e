// TFHFpLoop: the shared loop with flip the plate's row and level.
#include "minigames/flip_plate/loop.h"

#include "minigames/flip_plate/level.h"
#include "shell/user_data.h"

// Plugs flip the plate's row and level into the shared loop. The address of this creator function
// doubles as the class id that IsKindOf compares.
CV50::TWindow* TFHFpLoopDynamicCreate()
{
    return new TFHFpLoop;
}

CV50::TClassId TFHFpLoop::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHFpLoopDynamicCreate);
}

TFHFpLoop::TFHFpLoop() : TFHMgLoop(kFlipThePlate) {}

std::unique_ptr<TFHMgLevel> TFHFpLoop::CreateLevel()
{
    return std::make_unique<TFHFpLevel>();
}

void TFHFpLoop::BeforeSkip()
{
    if (TFHMgLevel* level = GetLevel())
        level->CheatContinue(0);
    TUserData* player = TUserData::GetInstance();
    // The count only goes from 0 to 1 here, so a dish already recorded stays as it is and a
    // repeated Skip adds nothing.
    if (player && player->GetCurrLevelNum() == mInfo.TutorialStoryLevel() && player->GetCurrGameMode() == 0 &&
        player->mCurrentRecord.mDishDay1Count == 0) {
        player->mCurrentRecord.mDishDay1Count = 1;
        player->UpdateDishDay();
    }
}
