// The built content as a scratch resources folder the fuzz targets may write: made once per
// process, its "assets/config" a copy of the build's (small XML files) and every other folder of
// "assets" a link to the build's. A target puts its input in place of one configuration file,
// plays through the real readers and puts the built file back.
#pragma once
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzzbuilt {

// The scratch folder that holds "resources/assets/" as the build folder does, made once; the
// runners take it as their resources folder.
inline const std::filesystem::path& Root()
{
    static const std::filesystem::path root = [] {
        char pattern[] = "/tmp/fryhaven_built_fuzz_XXXXXX";
        const std::filesystem::path made = mkdtemp(pattern) ? pattern : "";
        setenv("XDG_DATA_HOME", (made / "data").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
        const std::filesystem::path assets = made / "resources/assets";
        std::filesystem::create_directories(assets);
        for (const auto& entry : std::filesystem::directory_iterator(built)) {
            const std::filesystem::path target = assets / entry.path().filename();
            if (entry.path().filename() == "config")
                std::filesystem::copy(entry.path(), target, std::filesystem::copy_options::recursive);
            else
                std::filesystem::create_directory_symlink(entry.path(), target);
        }
        return made;
    }();
    return root;
}

// Runs play while the file (a name under "assets/") holds the input instead of the built text.
template <class Play>
void WithFile(const std::string& name, uint8_t const* data, size_t size, Play&& play)
{
    const std::filesystem::path file = Root() / "resources/assets" / name;
    std::string built;
    {
        std::ifstream in(file, std::ios::binary);
        built.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    play();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << built;
}

} // namespace fuzzbuilt
