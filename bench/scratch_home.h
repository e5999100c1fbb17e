// Scratch folders of the benchmarks. TBenchScratchFolder: a folder of its own in the system's
// temporary folder, removed when it goes, so that benchmarks running side by side on one machine
// never share (or remove) each other's files. TBenchScratchHome: a benchmark's player data in one
// (XDG_DATA_HOME), the window, if any, on SDL's offscreen driver unless another is set.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class TBenchScratchFolder {
public:
    explicit TBenchScratchFolder(const std::string& name)
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / ("fryhaven_" + name + "_XXXXXX")).string();
        if (!error && mkdtemp(pattern.data()))
            mPath = pattern;
    }
    ~TBenchScratchFolder()
    {
        std::error_code error;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, error);
    }
    TBenchScratchFolder(const TBenchScratchFolder&) = delete;
    TBenchScratchFolder& operator=(const TBenchScratchFolder&) = delete;

    bool Made() const { return !mPath.empty(); }
    // Empty when the folder could not be made.
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

class TBenchScratchHome {
public:
    explicit TBenchScratchHome(const std::string& name) : mFolder(name)
    {
        if (mFolder.Made())
            setenv("XDG_DATA_HOME", mFolder.Path().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }

    bool Made() const { return mFolder.Made(); }

private:
    TBenchScratchFolder mFolder;
};
