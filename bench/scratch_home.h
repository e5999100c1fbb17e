// A benchmark's player data in a scratch folder (XDG_DATA_HOME), removed when the run ends; the
// window, if any, on SDL's offscreen driver unless another is set.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

class TBenchScratchHome {
public:
    explicit TBenchScratchHome(const std::string& name)
    {
        std::string pattern = "/tmp/fryhaven_" + name + "_XXXXXX";
        if (mkdtemp(pattern.data())) {
            mPath = pattern;
            setenv("XDG_DATA_HOME", pattern.c_str(), 1);
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    ~TBenchScratchHome()
    {
        if (!mPath.empty())
            std::filesystem::remove_all(mPath);
    }
    TBenchScratchHome(const TBenchScratchHome&) = delete;
    TBenchScratchHome& operator=(const TBenchScratchHome&) = delete;

    bool Made() const { return !mPath.empty(); }

private:
    std::string mPath;
};
