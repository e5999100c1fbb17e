// Packed archive directories and archive members.
#include "fs/flat_file.h"

#include "core/debug.h"
#include "fs/directory_search.h"
#include "fs/little_endian.h"
#include "fs/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace CV50 {

// An archive opened as a regular file of a bounded size, closed when its table entry and its last
// open member let go. Positioned reads leave the descriptor's own position alone, so the loader
// thread and the main thread read through it at once.
class TFlatArchive {
public:
    explicit TFlatArchive(int descriptor) : mDescriptor(descriptor) {}
    ~TFlatArchive() { ::close(mDescriptor); }
    TFlatArchive(TFlatArchive const&) = delete;
    TFlatArchive& operator=(TFlatArchive const&) = delete;

    int Descriptor() const { return mDescriptor; }

private:
    const int mDescriptor;
};

namespace {

// Mounted archives by index; append-only, so member references stay valid for the process.
struct FlatArchiveEntry {
    std::string path;
    std::shared_ptr<const TFlatArchive> open; // null until a member opens it
};

struct FlatFileTable {
    std::mutex mutex;
    std::vector<FlatArchiveEntry> archives;
};

FlatFileTable& FlatFiles()
{
    static FlatFileTable* table = new FlatFileTable; // lives until exit, like the references
    return *table;
}

bool FlatReadExact(TDiskFileData& file, void* buffer, unsigned long count)
{
    return file.Read(buffer, count) == count;
}

void FlatError(str const& path, char const* what)
{
    qnWriteDbg(str((std::string("ERROR: archive ") + path.get_utf8() + ": " + what).c_str()));
}

} // namespace

TFlatFile::TFlatFile() = default;

TFlatFile::~TFlatFile()
{
    Close();
}

void TFlatFile::InitFlatFiles(str const& folder, TResourceMap& map)
{
    std::vector<std::string> names;
    TDirectorySearch search(folder);
    str entry;
    while (search.GetNextFile(&entry, nullptr))
        if (std::strstr(entry.get_utf8(), ".qnp"))
            names.emplace_back(entry.get_utf8());
    std::sort(names.begin(), names.end());
    // The archive is read where it was found (its folder may be any scanned folder).
    for (auto const& name : names)
        ReadFlatFile(map, str((std::string(folder.get_utf8()) + "/" + name).c_str()));
}

bool TFlatFile::ReadFlatFile(TResourceMap& map, str const& path)
{
    TDiskFileData file;
    if (!file.Open(path, kFileRead))
        return false;
    unsigned char header[8];
    if (file.Read(header, 4) != 4 || std::memcmp(header, "QNPK", 4) != 0)
        return false; // not an archive: skipped quietly

    // Everything below is checked against the file before a single member is registered.
    uint64_t fileSize = uint64_t(file.Size());
    if (!FlatReadExact(file, header + 4, 4)) {
        FlatError(path, "truncated header");
        return false;
    }
    int32_t count = int32_t(qnReadLe32(header + 4));
    if (count < 0 || uint64_t(count) > (fileSize - 8) / 9) {
        FlatError(path, "entry count does not fit the file");
        return false;
    }
    std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> members;
    members.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        unsigned char length = 0;
        char name[256];
        unsigned char range[8];
        if (!FlatReadExact(file, &length, 1) || !FlatReadExact(file, name, length) ||
            !FlatReadExact(file, range, 8)) {
            FlatError(path, "truncated directory");
            return false;
        }
        uint32_t offset = qnReadLe32(range);
        uint32_t size = qnReadLe32(range + 4);
        if (uint64_t(offset) + size > fileSize) {
            FlatError(path, "member lies outside the file");
            return false;
        }
        members.push_back({qnResourceKey(std::string_view(name, length)), {offset, size}});
    }

    auto& table = FlatFiles();
    std::lock_guard lock(table.mutex);
    // The file read now may not be the one an earlier mount of the path opened: that one's
    // members are reached through this mount from now on, and it is let go.
    const std::string archivePath(path.get_utf8());
    for (FlatArchiveEntry& earlier : table.archives)
        if (earlier.path == archivePath)
            earlier.open.reset();
    const uint32_t index = uint32_t(table.archives.size());
    table.archives.push_back({archivePath, nullptr});
    for (auto const& [key, range] : members)
        map[key] = TResourceLocation::ArchiveMember(index, archivePath, range.first, range.second);
    return true;
}

void TFlatFile::CloseArchives()
{
    auto& table = FlatFiles();
    std::lock_guard lock(table.mutex);
    for (FlatArchiveEntry& archive : table.archives)
        archive.open.reset();
}

bool TFlatFile::Open(str const& reference, _eFileMode)
{
    Close();
    char const* text = reference.get_utf8();
    char const* colon = std::strchr(text, ':');
    char const* comma = colon ? std::strchr(colon, ',') : nullptr;
    if (text[0] != '@' || !comma)
        return false;
    unsigned long long index = std::strtoull(text + 1, nullptr, 10);
    unsigned long long offset = std::strtoull(colon + 1, nullptr, 10);
    unsigned long long size = std::strtoull(comma + 1, nullptr, 10);
    if (offset > UINT32_MAX || size > UINT32_MAX)
        return false;

    std::string path;
    {
        auto& table = FlatFiles();
        std::lock_guard lock(table.mutex);
        if (index >= table.archives.size())
            return false;
        path = table.archives[index].path;
    }
    return OpenMember(TResourceLocation::ArchiveMember(uint32_t(index), std::move(path), uint32_t(offset),
                                                       uint32_t(size)));
}

bool TFlatFile::OpenMember(TResourceLocation const& location, std::string* refusal)
{
    Close();
    if (refusal)
        refusal->clear();
    if (location.kind != TResourceLocation::EKind::kArchiveMember)
        return false;
    {
        auto& table = FlatFiles();
        std::lock_guard lock(table.mutex);
        if (location.archive >= table.archives.size())
            return false;
        FlatArchiveEntry& archive = table.archives[location.archive];
        if (!archive.open) {
            // The open never waits (a FIFO is refused at once), so it may happen under the lock.
            // Members are read-only whatever the mode.
            const int descriptor = OpenRegularFile(archive.path.c_str(), O_RDONLY, 0666, kMaxFileBytes, refusal);
            if (descriptor < 0)
                return false;
            archive.open = std::make_shared<const TFlatArchive>(descriptor);
        }
        mArchive = archive.open;
    }
    mOffset = location.offset;
    mSize = location.size;
    mPosition = 0;
    mEOF = false;
    return true;
}

void TFlatFile::Close()
{
    mArchive.reset();
    mSize = 0;
    mPosition = 0;
    mBufferLength = 0;
    mEOF = true;
}

void TFlatFile::Unget()
{
    if (!mArchive || mPosition == 0)
        return;
    --mPosition;
    mEOF = false;
}

void TFlatFile::Seek(long offset, _eFileSeek origin)
{
    if (!mArchive)
        return;
    if (SeekInside(offset, origin))
        mEOF = false;
}

unsigned long TFlatFile::Read(void* buffer, unsigned long count)
{
    if (!mArchive)
        return 0;
    if (uint64_t(mPosition) + count > mSize) {
        mEOF = true;
        count = mSize - mPosition;
    }
    // The archive may deliver less than asked (a file cut short after mounting): count what came.
    auto* out = static_cast<unsigned char*>(buffer);
    unsigned long got = 0;
    while (got < count) {
        const uint32_t at = mPosition + uint32_t(got);
        if (at >= mBufferStart && at < mBufferStart + mBufferLength) {
            const unsigned long n = std::min<unsigned long>(count - got, mBufferStart + mBufferLength - at);
            std::memcpy(out + got, mBuffer.get() + (at - mBufferStart), n);
            got += n;
        } else if (count - got >= kBufferSize) {
            // Large reads go straight into the caller's buffer.
            const unsigned long asked = count - got;
            const unsigned long n = ReadAt(at, out + got, asked);
            got += n;
            if (n < asked)
                break;
        } else {
            if (!mBuffer)
                mBuffer = std::make_unique<unsigned char[]>(kBufferSize);
            mBufferStart = at;
            mBufferLength = uint32_t(ReadAt(at, mBuffer.get(), std::min<uint32_t>(kBufferSize, mSize - at)));
            if (mBufferLength == 0)
                break;
        }
    }
    mPosition += uint32_t(got);
    if (got < count)
        mEOF = true;
    return got;
}

unsigned long TFlatFile::ReadAt(uint32_t from, unsigned char* buffer, unsigned long count)
{
    unsigned long got = 0;
    while (got < count) {
        const ssize_t n =
            ::pread(mArchive->Descriptor(), buffer + got, count - got, off_t(uint64_t(mOffset) + from + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<unsigned long>(n);
    }
    return got;
}

unsigned long TFlatFile::Write(void const*, unsigned long)
{
    return 0;
}

bool TFlatFile::AtEOF()
{
    return mEOF;
}

} // namespace CV50
