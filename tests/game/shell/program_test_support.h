// Fixture for screens in the running program: the engine's services, the display on the
// offscreen driver and the game's entry callbacks over a scratch resources folder into which a
// test links the built content it shows; frames advance in fixed steps.
#pragma once
#include "app/bootstrapper.h"
#include "core/platform.h"
#include "framework/random.h"
#include "game/shell/shell_test_support.h"
#include "main/entry_callbacks.h"
#include "platform/display.h"
#include "platform/game_routines.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "shell/user_data.h"
#include "support/held_process_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace shelltest {

class ProgramTest : public platformtest::ScratchHomeTest {
protected:
    // The seed every level of the program starts from unless the test sets another.
    static constexpr uint32_t kLevelSeed = 7;

    void SetUp() override
    {
        ScratchHomeTest::SetUp();
        // As a logged play is replayed: each level starts from one seed, whatever the tests
        // before in this process drew.
        SetLevelSeed(kLevelSeed);
    }
    void TearDown() override
    {
        CV50::TPlatform::SetConfig(CV50::str(cRandom::kLevelSeedKey), CV50::str());
        ShutDownProgram();
        mHeldClock.reset();
        TUserData::Delete(); // a test that stopped before the game's shutdown leaves it behind
        mBoot.DestroyServices();
        CV50::TDisplay::DestroyInstance();
        CV50::gGameRoutines = CV50::GameRoutines();
        ScratchHomeTest::TearDown();
    }

    static void SetLevelSeed(uint32_t seed)
    {
        CV50::TPlatform::SetConfig(CV50::str(cRandom::kLevelSeedKey), CV50::str::getFormatted("%u", seed));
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

    // The whole built content with the test's own main loop in place of the game's: the folders
    // linked, the scripts one by one beside the given "scripts/mainloop.lua".
    void LinkBuiltWithMainLoop(std::string const& mainLoop)
    {
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
        const std::filesystem::path assets = mRoot / "resources/assets";
        for (auto const& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != "scripts")
                std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
        std::filesystem::create_directories(assets / "scripts");
        for (auto const& entry : std::filesystem::directory_iterator(built / "scripts"))
            if (entry.path().filename() != "mainloop.lua")
                std::filesystem::create_symlink(entry.path(), assets / "scripts" / entry.path().filename());
        std::ofstream(assets / "scripts/mainloop.lua", std::ios::binary) << mainLoop;
    }

    // The services and the window, with the game's callbacks; the program starts with Launch.
    void Assemble()
    {
        UseGameEntryCallbacks();
        mDisplay = CV50::TDisplay::GetInstance();
        mBoot.AssembleServices();
        ASSERT_TRUE(mDisplay->OpenWindow());
    }
    void Launch()
    {
        mStarted = true;
        ASSERT_TRUE(mBoot.GetPlatformData()->HandleAppStartup());
    }

    // The program's end as the application shell makes it (the game's qnShutDown included).
    void ShutDownProgram()
    {
        if (mStarted)
            mBoot.GetPlatformData()->HandleAppShutdown();
        mStarted = false;
    }

    // One frame as the program makes it: an update of a fixed step, then the drawing.
    void StepProgram(float seconds)
    {
        mBoot.GetPlatformData()->HandleFrameUpdate(seconds);
        mBoot.GetPlatformData()->HandleFrameDraw();
    }

    // As StepProgram, with the process clock held at the frame's time: animations then show the
    // same frames on a fast and a slow machine, where a running clock would add the real
    // milliseconds between two frames. Undrawn, the frame moves the program on without drawing
    // it (the update does not depend on the drawing): for frames between two looks.
    void StepProgramOnHeldClock(float seconds, bool drawn = true)
    {
        if (!mHeldClock)
            mHeldClock.emplace();
        mHeldClockMs += seconds * 1000.0;
        mHeldClock->At(static_cast<unsigned>(std::lround(mHeldClockMs)));
        if (drawn)
            StepProgram(seconds);
        else
            mBoot.GetPlatformData()->HandleFrameUpdate(seconds);
    }
    // Frames on the held clock, only the last one drawn: nothing looks at the frames between.
    void StepFramesOnHeldClock(int count, float seconds)
    {
        for (int i = 0; i < count; ++i)
            StepProgramOnHeldClock(seconds, i + 1 == count);
    }
    // Frames on the held clock until done, at most the given many; the frame reached is drawn.
    template <class F>
    void StepOnHeldClockUntil(F done, int frames, float seconds)
    {
        for (int i = 0; i < frames && !done(); ++i)
            StepProgramOnHeldClock(seconds, false);
        mBoot.GetPlatformData()->HandleFrameDraw();
    }

    CV50::TBootstrapper mBoot;
    CV50::TDisplay* mDisplay = nullptr;
    bool mStarted = false;
    // The process's clock, held from the first StepProgramOnHeldClock (or by a fixture that
    // steps it itself) until the test ends; the steps' time on it.
    std::optional<testsupport::HeldProcessClock> mHeldClock;
    double mHeldClockMs = 0;
};

} // namespace shelltest
