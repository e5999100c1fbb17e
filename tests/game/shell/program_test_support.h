// Fixture for tests of the running program: a scratch home and resources folder, the engine's
// services with the display's window and the game's entry callbacks, started and shut down as
// the application shell does.
#pragma once
#include "app/bootstrapper.h"
#include "platform/display.h"
#include "platform/game_routines.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "shell/entry_callbacks.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <functional>

namespace shelltest {

class ProgramTest : public platformtest::ScratchHomeTest {
protected:
    // Starts the program over the resources folder; beforeStart runs once the services and the
    // window exist, before the entry callbacks run (for window types of the test's own).
    void StartProgram(std::function<void()> const& beforeStart = {})
    {
        CV50::gGameRoutines.initFn = qnInit;
        CV50::gGameRoutines.eventFn = qnEvent;
        CV50::gGameRoutines.drawFn = qnDraw;
        CV50::gGameRoutines.updateFn = qnUpdate;
        CV50::gGameRoutines.shutDownFn = qnShutDown;
        mDisplay = CV50::TDisplay::GetInstance();
        mBoot.AssembleServices();
        ASSERT_TRUE(mDisplay->OpenWindow());
        if (beforeStart)
            beforeStart();
        ASSERT_TRUE(mBoot.GetPlatformData()->HandleAppStartup());
    }

    void TearDown() override
    {
        if (CV50::TPlatformData* data = mBoot.GetPlatformData())
            data->HandleAppShutdown();
        TUserData::Delete();
        mBoot.DestroyServices();
        CV50::TDisplay::DestroyInstance();
        CV50::gGameRoutines = CV50::GameRoutines();
        ScratchHomeTest::TearDown();
    }

    // One frame as the program makes it: an update of the step, then the drawing.
    void Step(float seconds)
    {
        mBoot.GetPlatformData()->HandleFrameUpdate(seconds);
        mBoot.GetPlatformData()->HandleFrameDraw();
    }

    CV50::TBootstrapper mBoot;
    CV50::TDisplay* mDisplay = nullptr;
};

} // namespace shelltest
