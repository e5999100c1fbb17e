// Fixture for screen tests of the running program: a scratch home and resources folder, the
// engine's services with the game's entry callbacks as the program's routines, and the
// window open on the offscreen driver. A test fills its resources, calls AssembleGame, adds
// whatever it needs, then starts the game (HandleAppStartup).
#pragma once
#include "app/bootstrapper.h"
#include "platform/display.h"
#include "platform/game_routines.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "shell/entry_callbacks.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

namespace shelltest {

class GameScreenTest : public platformtest::ScratchHomeTest {
protected:
    void AssembleGame()
    {
        CV50::gGameRoutines.initFn = qnInit;
        CV50::gGameRoutines.eventFn = qnEvent;
        CV50::gGameRoutines.drawFn = qnDraw;
        CV50::gGameRoutines.updateFn = qnUpdate;
        CV50::gGameRoutines.shutDownFn = qnShutDown;
        mDisplay = CV50::TDisplay::GetInstance();
        mBoot.AssembleServices();
        ASSERT_TRUE(mDisplay->OpenWindow());
    }

    void TearDown() override
    {
        if (CV50::TPlatformData* data = mBoot.GetPlatformData())
            data->HandleAppShutdown();
        TUserData::Delete();
        mBoot.DestroyServices();
        CV50::TDisplay::DestroyInstance();
        CV50::gGameRoutines = CV50::GameRoutines();
        platformtest::ScratchHomeTest::TearDown();
    }

    CV50::TBootstrapper mBoot;
    CV50::TDisplay* mDisplay = nullptr;
};

} // namespace shelltest
