// TFile and the qn_* API over disk, memory, "buffer:" and archive files.
#include "fs/file.h"
#include "fs/qn_file.h"
#include "fs/regular_file.h"
#include "fs_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

using namespace CV50;
using fstest::ReadAll;
using fstest::WriteBytes;

namespace {

class FileTest : public fstest::ScratchFolderTest {};

TEST_F(FileTest, BufferFileGrowsAndKeepsItsText)
{
    TFile file;
    ASSERT_TRUE(file.Open(str("buffer:"), kFileWrite));
    EXPECT_EQ(file.Write("0123456789", 10), 10u);
    EXPECT_EQ(file.Size(), 10);
    EXPECT_EQ(file.Tell(), 10);
    EXPECT_STREQ(file.AsString().get_utf8(), "0123456789");

    // Capacity: doubling, plus twice the request when doubling is not enough.
    TStringFileData data;
    data.Open(str(""), kFileWrite);
    data.Write("abcde", 5);
    EXPECT_EQ(data.Capacity(), 10u);
    data.Write("f", 1);
    EXPECT_EQ(data.Capacity(), 10u);
    data.Write(std::string(20, 'x').data(), 20);
    EXPECT_EQ(data.Capacity(), 60u);
    EXPECT_EQ(data.Size(), 26);

    // Overwrite in the middle, then read back from the start.
    data.Seek(2, kSeekStart);
    data.Write("CD", 2);
    data.Seek(0, kSeekStart);
    char head[6] = {};
    EXPECT_EQ(data.Read(head, 5), 5u);
    EXPECT_STREQ(head, "abCDe");
}

TEST_F(FileTest, BoundedSeeksAndEndOfFile)
{
    static char const block[] = "hello";
    TFile::AddMemoryFile(str("Mem.bin"), block, 5);

    TFile memory;
    ASSERT_TRUE(memory.Open(str("mem.bin"), kFileRead));
    memory.Seek(-1, kSeekStart); // before the start lands on the end
    EXPECT_EQ(memory.Tell(), 5);
    EXPECT_EQ(qn_getc(&memory), -1);
    memory.Seek(-2, kSeekEnd);
    EXPECT_EQ(qn_getc(&memory), 'l');
    qn_ungetc(&memory);
    EXPECT_EQ(qn_getc(&memory), 'l');
    EXPECT_EQ(qn_getc(&memory), 'o');
    EXPECT_TRUE(memory.AtEOF());

    TFile buffer;
    ASSERT_TRUE(buffer.Open(str("buffer:"), kFileUpdate));
    buffer.Write("ab", 2);
    buffer.Seek(-1, kSeekStart);
    EXPECT_EQ(buffer.Tell(), 2);
    EXPECT_FALSE(buffer.AtEOF());
    EXPECT_EQ(qn_getc(&buffer), -1); // the read at the end comes back empty and sets the flag
    EXPECT_TRUE(buffer.AtEOF());
    buffer.Seek(0, kSeekEnd); // a seek inside the file (the end included) clears it
    EXPECT_FALSE(buffer.AtEOF());
}

TEST_F(FileTest, MemoryBlocksAreReadOnlyAndUnregister)
{
    static char const block[] = "data";
    TFile::AddMemoryFile(str("Block.DAT"), block, 4);
    TFile file;
    EXPECT_FALSE(file.Open(str("block.dat"), kFileWrite));
    ASSERT_TRUE(file.Open(str("BLOCK.dat"), kFileRead));
    EXPECT_EQ(ReadAll(file), "data");
    EXPECT_EQ(file.Write("x", 1), 0u);

    // Unregistering with the name in any case removes it (the block may be freed next).
    TFile::AddMemoryFile(str("Block.DAT"), nullptr, 0);
    EXPECT_FALSE(TFile::Exists(str("block.dat")));
}

TEST_F(FileTest, LiteralPathThatLooksLikeAReferenceStaysADiskFile)
{
    WriteBytes(mRoot / "&1,4", "disk");
    WriteBytes(mRoot / "@0:0,4", "also");
    TFile file;
    ASSERT_TRUE(file.Open(str("::&1,4"), kFileRead));
    EXPECT_EQ(ReadAll(file), "disk");
    ASSERT_TRUE(file.Open(str("::@0:0,4"), kFileRead));
    EXPECT_EQ(ReadAll(file), "also");
}

TEST_F(FileTest, DiskFilesWriteReadSeekThroughTheCApi)
{
    qn_file* out = qn_open("user:saves/Slot1.dat", 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(qn_write(out, "abcdef", 6), 6u);
    EXPECT_EQ(qn_puts(out, str("gh")), 2u);
    qn_close(out);

    // The folder on the way was made, with owner-only write access.
    struct stat info {};
    ASSERT_EQ(stat((mRoot / "user/saves").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_EQ(fstest::ReadBytes(mRoot / "user/saves/slot1.dat"), "abcdefgh");

    qn_file* in = qn_open("USER:Saves/slot1.DAT", 0);
    ASSERT_NE(in, nullptr);
    qn_seek(in, 2, 1);
    EXPECT_EQ(qn_tell(in), 2);
    EXPECT_EQ(qn_getc(in), 'c');
    qn_ungetc(in);
    EXPECT_EQ(qn_getc(in), 'c');
    qn_seek(in, 0, 1); // after a seek there is nothing to give back
    qn_ungetc(in);
    EXPECT_EQ(qn_getc(in), 'a');
    qn_seek(in, -1, 2);
    EXPECT_EQ(qn_getc(in), 'h');
    EXPECT_FALSE(qn_eof(in));
    EXPECT_EQ(qn_getc(in), -1);
    EXPECT_TRUE(qn_eof(in));
    EXPECT_FALSE(qn_error(in));
    qn_close(in);

    qn_file* append = qn_open("user:saves/slot1.dat", 2);
    ASSERT_NE(append, nullptr);
    qn_puts(append, "ij");
    qn_close(append);
    EXPECT_EQ(fstest::ReadBytes(mRoot / "user/saves/slot1.dat"), "abcdefghij");
}

// A disk file opens only as a regular file of a bounded size: every other shape, for every mode,
// is one line naming the path and no file, at once (a FIFO without a writer or a reader included).
// A missing file is no file, silently.
TEST_F(FileTest, OnlyARegularFileOfABoundedSizeOpens)
{
    const std::filesystem::path folder = mRoot / "user/shape";
    const struct {
        const char* shape;
        std::function<void()> make;
        const char* line; // empty: opens (or, missing, fails silently)
        bool opensForWriting;
    } cases[] = {
        {"a regular file", [&] { WriteBytes(folder, "saved"); }, "", true},
        {"missing", [] {}, "", true},
        {"a folder", [&] { std::filesystem::create_directories(folder / "inside"); }, "is a folder, not a file", false},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(folder.c_str(), 0600), 0); }, "is a FIFO, not a file", false},
        {"a device", [&] { std::filesystem::create_symlink("/dev/zero", folder); }, "is a device, not a file", false},
        {"a huge file",
         [&] {
             WriteBytes(folder, "x");
             std::filesystem::resize_file(folder, size_t(kMaxFileBytes) + 1); // sparse
         },
         "more than the 268435456 a file may hold", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        std::filesystem::remove_all(folder);
        c.make();
        TFile file;
        testing::internal::CaptureStderr();
        const bool read = file.Open(str("user:shape"), kFileRead);
        const std::string readOutput = testing::internal::GetCapturedStderr();
        EXPECT_EQ(read, std::string(c.shape) == "a regular file");
        if (*c.line) {
            EXPECT_NE(readOutput.find("ERROR: " + folder.string() + " "), std::string::npos) << readOutput;
            EXPECT_NE(readOutput.find(c.line), std::string::npos) << readOutput;
            EXPECT_EQ(readOutput.find("ERROR: ", readOutput.find("ERROR: ") + 1), std::string::npos) << readOutput;
        } else {
            EXPECT_EQ(readOutput, "");
        }
        file.Close();
        // Writing and appending: a regular file (or a new one) opens, no other shape does.
        for (_eFileMode mode : {kFileWrite, kFileAppend}) {
            if (std::string(c.shape) == "a huge file")
                break; // truncating it is the writer's right; appending to it does not read it
            testing::internal::CaptureStderr();
            EXPECT_EQ(file.Open(str("user:shape"), mode), c.opensForWriting) << mode;
            const std::string writeOutput = testing::internal::GetCapturedStderr();
            EXPECT_EQ(writeOutput.find("ERROR: ") != std::string::npos, !c.opensForWriting) << writeOutput;
            file.Close();
        }
    }
    std::filesystem::remove_all(folder);
}

// A whole-file read keeps to its limit while it reads, whatever size the file gave when it was
// opened (the kernel's files give 0 and hold more; a file may grow after the look), and a read
// that fails is named as well: each fault is one line and no text, never a cut or empty text
// passed off as the file.
TEST_F(FileTest, AWholeFileReadIsTheWholeFileOrItsFaultInOneLine)
{
    WriteBytes(mRoot / "hundred.txt", std::string(100, 'x'));
    const std::string hundred = (mRoot / "hundred.txt").string();
    const struct {
        std::string path;
        long long maxBytes;
        bool text; // the file's bytes come back (else none)
        std::string line; // empty: no line
    } cases[] = {
        {hundred, 100, true, ""},
        {hundred, 99, false,
         "ERROR: " + hundred + " holds 100 bytes, more than the 99 a file may hold; it is not opened"},
        {(mRoot / "missing.txt").string(), 100, false, ""},
        {"/proc/self/maps", kMaxFileBytes, true, ""},
        {"/proc/self/maps", 100, false,
         "ERROR: /proc/self/maps holds more than the 100 bytes a file may hold; it is not read"},
        // The first page of the address space is never mapped: its read fails.
        {"/proc/self/mem", kMaxFileBytes, false,
         "ERROR: /proc/self/mem cannot be read (Input/output error); it is not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " within " + std::to_string(c.maxBytes));
        testing::internal::CaptureStderr();
        const std::string text = ReadRegularFile(c.path.c_str(), c.maxBytes);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, c.line.empty() ? "" : c.line + "\n");
        if (!c.text)
            EXPECT_EQ(text, "");
        else if (c.path == hundred)
            EXPECT_EQ(text, std::string(100, 'x'));
        else
            EXPECT_NE(text.find("[stack]"), std::string::npos) << text;
    }
}

TEST_F(FileTest, ClosedAndMissingHandlesAreHarmless)
{
    EXPECT_EQ(qn_open("user:missing.txt", 0), nullptr);
    EXPECT_EQ(qn_open("nothing/here.png", 0), nullptr);
    qn_close(nullptr);
    char line[8];
    EXPECT_EQ(qn_gets(nullptr, line, 8), nullptr);
    EXPECT_EQ(qn_getc(nullptr), -1);
    EXPECT_EQ(qn_tell(nullptr), -1);
    EXPECT_TRUE(qn_eof(nullptr));
    EXPECT_TRUE(qn_error(nullptr));

    TFile closed;
    char byte;
    EXPECT_EQ(closed.Read(&byte, 1), 0u);
    EXPECT_EQ(closed.Write("x", 1), 0u);
    EXPECT_EQ(closed.Tell(), -1);
    EXPECT_EQ(closed.Size(), 0);
    EXPECT_EQ(closed.GetBase(), nullptr);
    closed.Seek(3, kSeekStart);
    closed.Unget();
}

// Every kind gives the same lines: LF and CR LF end a line (CR LF becomes LF), a lone CR
// stays in the line, and a last line without a line feed is still returned.
TEST_F(FileTest, GetsReadsLinesOfEveryKind)
{
    static std::string const text = "a\r\nb\rc\n\nlast";
    static std::vector<std::string> const expected = {"a\n", "b\rc\n", "\n", "last"};
    WriteBytes(mRoot / "user/lines.txt", text);
    TFile::AddMemoryFile(str("lines.mem"), text.data(), uint32_t(text.size()));

    for (char const* name : {"user:lines.txt", "lines.mem", "buffer:"}) {
        SCOPED_TRACE(name);
        qn_file* file = qn_open(name, std::string(name) == "buffer:" ? 3 : 0);
        ASSERT_NE(file, nullptr);
        if (std::string(name) == "buffer:") {
            qn_write(file, text.data(), text.size());
            qn_seek(file, 0, 1);
        }
        std::vector<std::string> lines;
        char line[32];
        while (char* end = qn_gets(file, line, sizeof line)) {
            EXPECT_EQ(*end, '\0');
            lines.emplace_back(line, end);
        }
        EXPECT_EQ(lines, expected);
        qn_close(file);
    }
}

TEST_F(FileTest, GetsStopsAtTheBufferSize)
{
    TFile::AddMemoryFile(str("long.txt"), "abcdef\n", 7);
    qn_file* file = qn_open("long.txt", 0);
    ASSERT_NE(file, nullptr);
    char line[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(qn_gets(file, line, 1), line); // room for the terminator only
    EXPECT_EQ(line[0], '\0');
    auto next = [&] {
        char* end = qn_gets(file, line, sizeof line);
        return end ? std::string(line, end) : std::string("<null>");
    };
    EXPECT_EQ(next(), "abc");
    EXPECT_EQ(next(), "def");
    EXPECT_EQ(next(), "\n");
    EXPECT_EQ(next(), "<null>");
    qn_close(file);
}

TEST_F(FileTest, ReadBinaryReadsLittleEndianWords)
{
    static unsigned char const words[] = {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    TFile::AddMemoryFile(str("words.bin"), words, sizeof words);
    TFile* file = CV50::qn_open(str("words.bin"), kFileRead);
    ASSERT_NE(file, nullptr);
    uint32_t first = 0;
    int32_t second = 0;
    EXPECT_TRUE(ReadBinary(file, &first));
    EXPECT_TRUE(ReadBinary(file, &second));
    EXPECT_EQ(first, 0x12345678u);
    EXPECT_EQ(second, -1);
    EXPECT_FALSE(ReadBinary(file, &first)); // one byte left
    qn_close(file);
}

} // namespace
