// Archive members read by several threads at once, as the loader thread and the main thread do,
// while the archive's one descriptor is opened by whichever member comes first and let go when
// the archive is mounted again. Built into the ThreadSanitizer tree as well.
#include "fs/file.h"
#include "fs/flat_file.h"
#include "fs_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace CV50;

namespace {

using FlatFileThreadsTest = fstest::ScratchFolderTest;

TEST_F(FlatFileThreadsTest, MembersReadAtOnceWhileTheArchiveIsMountedAgain)
{
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < 4; ++i)
        members.push_back({"m" + std::to_string(i), std::string(6000 + i, char('a' + i))});
    const std::filesystem::path archive = mRoot / "assets/data.qnp";
    fstest::WriteBytes(archive, fstest::MakeArchive(members));
    TFile::ScanForResources();

    // Each round the threads race to open the archive first; the main thread meanwhile mounts it
    // again (into a map of its own), which lets go of the descriptor they read through.
    std::atomic<bool> reading{true};
    std::vector<int> mismatches(members.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < members.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 100; ++round) {
                TFile file;
                if (!file.Open(str(members[t].first.c_str()), kFileRead) || fstest::ReadAll(file) != members[t].second)
                    ++mismatches[t];
            }
        });
    std::thread mounter([&] {
        for (int mount = 0; mount < 200 && reading; ++mount) {
            TFlatFile::TResourceMap map;
            TFlatFile::ReadFlatFile(map, str(archive.c_str()));
            TFlatFile::CloseArchives();
        }
    });
    for (auto& thread : threads)
        thread.join();
    reading = false;
    mounter.join();
    EXPECT_EQ(mismatches, std::vector<int>(members.size(), 0));
}

} // namespace
