// Helpers for the file system tests: a scratch folder that becomes the working directory
// (the resource scan reads "assets" relative to it) and a clean resource map per test.
#pragma once
#include "fs/file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fstest {

inline void WriteBytes(std::filesystem::path const& path, std::string const& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadAll(CV50::TFile& file)
{
    std::string out(size_t(file.Size()), '\0');
    out.resize(file.Read(out.data(), out.size()));
    return out;
}

// A ".qnp" archive image: directory first, then the members' data in order.
inline std::string MakeArchive(std::vector<std::pair<std::string, std::string>> const& members)
{
    auto le32 = [](std::string& out, uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            out += char((v >> shift) & 0xFF);
    };
    std::string out = "QNPK";
    le32(out, uint32_t(members.size()));
    uint32_t offset = 8;
    for (auto const& member : members)
        offset += uint32_t(9 + member.first.size());
    std::string data;
    for (auto const& [name, bytes] : members) {
        out += char(name.size());
        out += name;
        le32(out, offset + uint32_t(data.size()));
        le32(out, uint32_t(bytes.size()));
        data += bytes;
    }
    return out + data;
}

// A fresh folder as working directory, with the user, common and desktop folders inside it
// and an empty resource map and exclusion set.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/fryhaven_fs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mRoot);
        std::filesystem::create_directories(mRoot / "user");
        std::filesystem::create_directories(mRoot / "common");
        std::filesystem::create_directories(mRoot / "desktop");
        CV50::TFile::ShutDownFileSystem();
        CV50::TFile::InternalAddFileMask("-*", true);
        CV50::TFile::SetEarlyglance(false);
        CV50::TFile::SetUserDataDirs(CV50::str((mRoot / "user").c_str()),
                                     CV50::str((mRoot / "common").c_str()),
                                     CV50::str((mRoot / "desktop").c_str()));
    }

    void TearDown() override
    {
        CV50::TFile::ShutDownFileSystem();
        CV50::TFile::InternalAddFileMask("-*", true);
        std::filesystem::current_path(mPrevious);
        std::filesystem::remove_all(mRoot);
    }

    std::filesystem::path mRoot;
    std::filesystem::path mPrevious;
};

} // namespace fstest
