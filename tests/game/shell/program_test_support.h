// Fixture for screens in the running program: the engine's services, the display on the
// offscreen driver and the game's entry callbacks over a scratch resources folder into which a
// test links the built content it shows; frames advance in fixed steps.
#pragma once
#include "app/bootstrapper.h"
#include "platform/display.h"
#include "platform/game_routines.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "shell/entry_callbacks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace shelltest {

class ProgramTest : public platformtest::ScratchHomeTest {
protected:
    void TearDown() override
    {
        if (mStarted)
            mBoot.GetPlatformData()->HandleAppShutdown();
        mBoot.DestroyServices();
        CV50::TDisplay::DestroyInstance();
        CV50::gGameRoutines = CV50::GameRoutines();
        ScratchHomeTest::TearDown();
    }

    // A folder (or file) of the built content, linked under the same name.
    void LinkBuilt(std::filesystem::path const& name)
    {
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets" / name;
        const std::filesystem::path target = mRoot / "resources/assets" / name;
        std::filesystem::create_directories(target.parent_path());
        if (std::filesystem::is_directory(built))
            std::filesystem::create_directory_symlink(built, target);
        else
            std::filesystem::create_symlink(built, target);
    }

    // The services and the window, with the game's callbacks; the program starts with Launch.
    void Assemble()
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
    void Launch()
    {
        mStarted = true;
        ASSERT_TRUE(mBoot.GetPlatformData()->HandleAppStartup());
    }

    // One frame as the program makes it: an update of a fixed step, then the drawing.
    void StepProgram(float seconds)
    {
        mBoot.GetPlatformData()->HandleFrameUpdate(seconds);
        mBoot.GetPlatformData()->HandleFrameDraw();
    }

    CV50::TBootstrapper mBoot;
    CV50::TDisplay* mDisplay = nullptr;
    bool mStarted = false;
};

} // namespace shelltest
