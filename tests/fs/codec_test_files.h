// Test helpers for the codec tests: bytes registered as memory resources, scratch files named
// by "::" paths, and the debug output of a call.
#pragma once
#include "core/str.h"
#include "fs/file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace codec_test {

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string FixturePath(const std::string& relative)
{
    return std::string(FRYHAVEN_FIXTURES) + "/" + relative;
}

// Bytes served under a resource name for the lifetime of the object.
class MemoryResource {
public:
    MemoryResource(const std::string& name, std::vector<uint8_t> bytes) : mName(name.c_str()), mBytes(std::move(bytes))
    {
        CV50::TFile::AddMemoryFile(mName, mBytes.empty() ? static_cast<const void*>("") : mBytes.data(),
                                   uint32_t(mBytes.size()));
    }
    ~MemoryResource() { CV50::TFile::AddMemoryFile(mName, nullptr, 0); }
    const CV50::str& Name() const { return mName; }

private:
    CV50::str mName;
    std::vector<uint8_t> mBytes;
};

// An empty scratch file (so that "::" names resolve), removed with the object.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& suffix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("fryhaven_codec_XXXXXX" + suffix)).string();
        const int fd = mkstemps(pattern.data(), int(suffix.size()));
        EXPECT_GE(fd, 0);
        if (fd >= 0)
            close(fd);
        mPath = pattern;
    }
    ~ScratchFile() { std::remove(mPath.c_str()); }
    const std::string& Path() const { return mPath; }
    CV50::str Name() const { return CV50::str(("::" + mPath).c_str()); }

private:
    std::string mPath;
};

// Runs a call and returns what it wrote to the debug output (standard error).
template <class F>
std::string DebugOutputOf(F&& call)
{
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

} // namespace codec_test
