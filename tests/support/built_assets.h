// The built assets laid out for a test's own resources folder.
#pragma once
#include <filesystem>

namespace testsupport {

// Links the built assets into <resources>/assets, all but config/levels, whose folder is made
// empty for the test to fill with the level files it wants; gives the built assets' folder.
inline std::filesystem::path LinkBuiltAssetsButLevels(const std::filesystem::path& resources)
{
    const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
    const std::filesystem::path assets = resources / "assets";
    std::filesystem::create_directories(assets / "config/levels");
    for (const auto& entry : std::filesystem::directory_iterator(built))
        if (entry.path().filename() != "config")
            std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(built / "config"))
        if (entry.path().filename() != "levels")
            std::filesystem::create_symlink(entry.path(), assets / "config" / entry.path().filename());
    return built;
}

} // namespace testsupport
