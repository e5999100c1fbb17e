// Packed archives: member reads at the edges, damaged directories, and archives built by
// the qnpack tool read back byte for byte.
#include "fs/file.h"
#include "fs/flat_file.h"
#include "fs_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace CV50;
using fstest::MakeArchive;
using fstest::ReadAll;
using fstest::WriteBytes;

namespace {

class FlatFileTest : public fstest::ScratchFolderTest {
protected:
    void Mount(std::string const& bytes)
    {
        WriteBytes(mRoot / "assets/data.qnp", bytes);
        TFile::ScanForResources();
    }
};

TEST_F(FlatFileTest, MemberReadsStopAtTheMemberEnd)
{
    Mount(MakeArchive({{"first.bin", "0123456789012345678901234567890123456789"},
                       {"empty", ""},
                       {"next", "NEXT"}}));
    TFile file;
    ASSERT_TRUE(file.Open(str("first.bin"), kFileRead));
    EXPECT_EQ(file.Size(), 40);
    char buffer[100];
    EXPECT_EQ(file.Read(buffer, 100), 40u); // not a byte of the next member
    EXPECT_TRUE(file.AtEOF());
    file.Seek(0, kSeekStart);
    EXPECT_FALSE(file.AtEOF());

    EXPECT_EQ(file.Read(buffer, 40), 40u); // exactly to the end: no end of file yet
    EXPECT_FALSE(file.AtEOF());
    EXPECT_EQ(file.Read(buffer, 1), 0u);
    EXPECT_TRUE(file.AtEOF());
    file.Seek(40, kSeekStart);
    EXPECT_FALSE(file.AtEOF());

    file.Seek(-4, kSeekEnd);
    EXPECT_EQ(file.Tell(), 36);
    file.Unget();
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "56");
    file.Seek(1000, kSeekCurrent); // past the end lands on the end
    EXPECT_EQ(file.Tell(), 40);
    EXPECT_EQ(file.Write("x", 1), 0u);

    ASSERT_TRUE(file.Open(str("empty"), kFileRead));
    EXPECT_FALSE(file.AtEOF());
    EXPECT_EQ(file.Read(buffer, 1), 0u);
    EXPECT_TRUE(file.AtEOF());
    ASSERT_TRUE(file.Open(str("next"), kFileRead));
    EXPECT_EQ(ReadAll(file), "NEXT");
}

TEST_F(FlatFileTest, ReadsCountTheBytesDelivered)
{
    Mount(MakeArchive({{"big", std::string(1000, 'b')}}));
    TFile file;
    ASSERT_TRUE(file.Open(str("big"), kFileRead));
    // The archive is cut short after it was mounted.
    std::filesystem::resize_file(mRoot / "assets/data.qnp", 8 + 9 + 3 + 100);
    char buffer[1000];
    EXPECT_EQ(file.Read(buffer, 1000), 100u);
    EXPECT_EQ(file.Tell(), 100);
    EXPECT_TRUE(file.AtEOF());
}

// Damaged directories: an ERROR line, nothing registered, no crash.
TEST_F(FlatFileTest, DamagedArchivesAreNotMounted)
{
    std::string const good = MakeArchive({{"one", "1111"}, {"two", "22"}});
    auto withCount = [&](uint32_t count) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = char((count >> (8 * i)) & 0xFF);
        return bytes;
    };
    auto withSecondSize = [&](uint32_t size) {
        std::string bytes = good;
        size_t at = 8 + 12 + 1 + 3 + 4; // second entry's size field
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((size >> (8 * i)) & 0xFF);
        return bytes;
    };
    struct Case {
        char const* what;
        std::string bytes;
    } const cases[] = {
        {"header cut after the magic", good.substr(0, 6)},
        {"directory cut inside an entry", good.substr(0, 8 + 12 + 5)},
        {"negative entry count", withCount(0x80000000u)},
        {"entry count larger than the file", withCount(1000000)},
        {"member past the end", withSecondSize(3)},
        {"member size overflowing", withSecondSize(0xFFFFFFFFu)},
        {"data cut short", good.substr(0, good.size() - 1)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        TFlatFile::TResourceMap map;
        WriteBytes(mRoot / "bad.qnp", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(TFlatFile::ReadFlatFile(map, str((mRoot / "bad.qnp").c_str())));
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << log;
        EXPECT_TRUE(map.empty());
    }

    // Not an archive at all: skipped without a message.
    TFlatFile::TResourceMap map;
    WriteBytes(mRoot / "plain.qnp", "QNP");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TFlatFile::ReadFlatFile(map, str((mRoot / "plain.qnp").c_str())));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Every open member reads through its own archive handle, so threads do not disturb each other.
TEST_F(FlatFileTest, ThreadsReadDifferentMembersAtOnce)
{
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < 4; ++i)
        members.push_back({"m" + std::to_string(i), std::string(5000 + i, char('a' + i))});
    Mount(MakeArchive(members));

    std::vector<int> mismatches(members.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < members.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                TFile file;
                if (!file.Open(str(members[t].first.c_str()), kFileRead) || ReadAll(file) != members[t].second)
                    ++mismatches[t];
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(members.size(), 0));
}

// How many of the process's descriptors are open on the file.
int DescriptorsOn(std::filesystem::path const& file)
{
    int count = 0;
    for (auto const& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == file)
            ++count;
    }
    return count;
}

// The archive passes the door's shape check once, when its first member opens: every member
// then reads through that one descriptor, and what stands at the path afterwards (a FIFO) is not
// looked at again until the archive is mounted anew.
TEST_F(FlatFileTest, MembersShareOneOpenOfTheArchive)
{
    std::vector<std::pair<std::string, std::string>> contents;
    for (int i = 0; i < 20; ++i)
        contents.push_back({"m" + std::to_string(i), std::string(100 + i, char('a' + i))});
    Mount(MakeArchive(contents));
    const std::filesystem::path archive = mRoot / "assets/data.qnp";
    EXPECT_EQ(DescriptorsOn(archive), 0) << "opened only when a member is";
    {
        std::vector<TFile> members(contents.size());
        for (size_t i = 0; i < contents.size(); ++i)
            ASSERT_TRUE(members[i].Open(str(contents[i].first.c_str()), kFileRead));
        EXPECT_EQ(DescriptorsOn(archive), 1);
        for (size_t i = 0; i < contents.size(); ++i)
            EXPECT_EQ(ReadAll(members[i]), contents[i].second);
    }
    EXPECT_EQ(DescriptorsOn(archive), 1) << "kept for the next member";

    std::filesystem::rename(archive, mRoot / "assets/moved");
    ASSERT_EQ(mkfifo(archive.c_str(), 0600), 0);
    TFile file;
    ASSERT_TRUE(file.Open(str("m3"), kFileRead));
    EXPECT_EQ(ReadAll(file), contents[3].second);
    file.Close();

    // Shut down, the descriptor is let go; mounted anew, the FIFO is refused in one line.
    TFile::ShutDownFileSystem();
    EXPECT_EQ(DescriptorsOn(mRoot / "assets/moved"), 0);
    testing::internal::CaptureStderr();
    TFile::ScanForResources();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ERROR: assets/data.qnp is a FIFO, not a file"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR: "), log.rfind("ERROR: ")) << log;
    EXPECT_FALSE(TFile::Exists(str("m3")));
    std::filesystem::remove(archive);
}

TEST_F(FlatFileTest, BadMemberReferencesDoNotOpen)
{
    TFlatFile member;
    for (char const* reference : {"@99999:0,4", "@0", "@x:y,z", "@0:99999999999,1", ""}) {
        SCOPED_TRACE(reference);
        EXPECT_FALSE(member.Open(str(reference), kFileRead));
    }
}

TEST_F(FlatFileTest, PackedFolderReadsBackByteForByte)
{
    std::filesystem::path const fixture = FRYHAVEN_FIXTURES "/fs/pack";
    std::filesystem::create_directories(mRoot / "assets");
    std::string command = std::string(QNPACK_PATH) + " '" + fixture.string() + "' '" +
                          (mRoot / "assets/game.qnp").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    TFile::ScanForResources();

    int members = 0;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(fixture)) {
        if (!entry.is_regular_file())
            continue;
        ++members;
        std::string name = std::filesystem::relative(entry.path(), fixture).generic_string();
        SCOPED_TRACE(name);
        EXPECT_EQ(TFile::TranslateResource(str(name.c_str()), true).get_utf8()[0], '@');
        TFile file;
        ASSERT_TRUE(file.Open(str(name.c_str()), kFileRead));
        EXPECT_EQ(ReadAll(file), fstest::ReadBytes(entry.path()));
    }
    EXPECT_EQ(members, 4);
}

} // namespace
