// Helpers for the tests that assemble the engine's services: a scratch data home and
// resources folder (with an empty "assets" folder) that the platform data uses, the offscreen
// video driver, and a clean configuration and working directory afterwards.
#pragma once
#include "core/platform.h"
#include "platform/platform_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace platformtest {

class ScratchHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/fryhaven_shell_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mPreviousCwd = std::filesystem::current_path();
        if (const char* value = getenv("XDG_DATA_HOME"))
            mPreviousDataHome = value;
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0); // headless unless the caller chose a driver
        std::filesystem::create_directories(mRoot / "resources/assets");
        CV50::TPlatformData::SetResourcesFolder(mRoot.string());
        CV50::TPlatform::SetConfig(CV50::str(CV50::TPlatform::kPublisherName), CV50::str("fhtest"));
        CV50::TPlatform::SetConfig(CV50::str(CV50::TPlatform::kGameName), CV50::str("shell"));
    }

    void TearDown() override
    {
        CV50::TPlatformData::SetResourcesFolder("");
        if (mPreviousDataHome)
            setenv("XDG_DATA_HOME", mPreviousDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::filesystem::current_path(mPreviousCwd);
        std::filesystem::remove_all(mRoot);
    }

    // Writes a file of the scratch resources, as "assets/<name>" of the game's folder.
    void AddFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = mRoot / "resources/assets" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::filesystem::path mRoot;
    std::filesystem::path mPreviousCwd;
    std::optional<std::string> mPreviousDataHome;
};

} // namespace platformtest
