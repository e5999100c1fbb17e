// Disk, memory-block and "buffer:" file data kinds.
#include "fs/file_data.h"

#include "fs/regular_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace CV50 {

// Serves reads, writes and seeks from a C stream, from a borrowed read-only memory block, or from
// a heap buffer that grows as it is written. Each Open first closes what the object held, so one
// object can be opened again. Both in-memory kinds move through the seek below, which works in 64
// bits and leaves the position between 0 and the size; the unsigned count of remaining bytes
// relies on that. A memory block is at its end once the position reaches the size, while the
// stream and the buffer report it only after a read asked for more than was left.
bool TBoundedFileData::SeekInside(long offset, _eFileSeek origin)
{
    int64_t base = origin == kSeekCurrent ? mPosition : origin == kSeekEnd ? mSize : 0;
    int64_t target = base + offset;
    bool inside = target >= 0 && target <= int64_t(mSize);
    mPosition = inside ? uint32_t(target) : mSize;
    return inside;
}

// ---- disk files ----

TDiskFileData::~TDiskFileData()
{
    Close();
}

bool TDiskFileData::Open(str const& path, _eFileMode mode)
{
    return OpenPath(path.get_utf8(), mode);
}

bool TDiskFileData::OpenPath(char const* path, _eFileMode mode, std::string* refusal)
{
    Close();
    if (!path || !*path)
        return false;
    static char const* const kModes[] = {"rb", "wb", "ab", "r+b"};
    // The mode indexes kModes, so the table must keep the order of _eFileMode and the range is
    // tested before the lookup.
    if (mode < kFileRead || mode > kFileUpdate)
        return false;
    mStream = OpenRegularStream(path, kModes[mode], kMaxFileBytes, refusal);
    mLastByte = -1;
    return mStream != nullptr;
}

void TDiskFileData::Close()
{
    if (mStream)
        std::fclose(mStream);
    mStream = nullptr;
    mLastByte = -1;
}

// Only the byte of the latest read can be put back, and only once: mLastByte is cleared here, so a
// second call without a read between does nothing.
void TDiskFileData::Unget()
{
    if (mStream && mLastByte >= 0)
        std::ungetc(mLastByte, mStream);
    mLastByte = -1;
}

void TDiskFileData::Seek(long offset, _eFileSeek origin)
{
    if (!mStream)
        return;
    int whence = origin == kSeekCurrent ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
    std::fseek(mStream, offset, whence);
    mLastByte = -1; // the byte before the new position is not the one read last
}

// Measured by seeking to the end and back, so the position is unchanged afterwards, but a
// successful fseek also clears the stream's end-of-file flag.
long TDiskFileData::Size()
{
    if (!mStream)
        return 0;
    long here = std::ftell(mStream);
    std::fseek(mStream, 0, SEEK_END);
    long size = std::ftell(mStream);
    std::fseek(mStream, here, SEEK_SET);
    return size < 0 ? 0 : size;
}

long TDiskFileData::Tell()
{
    return mStream ? std::ftell(mStream) : 0;
}

unsigned long TDiskFileData::Read(void* buffer, unsigned long count)
{
    if (!mStream || count == 0)
        return 0;
    size_t got = std::fread(buffer, 1, count, mStream);
    // Keeps the last byte delivered for Unget; a read that delivers nothing leaves the earlier one
    // in place.
    if (got > 0)
        mLastByte = static_cast<unsigned char*>(buffer)[got - 1];
    return got;
}

unsigned long TDiskFileData::Write(void const* buffer, unsigned long count)
{
    if (!mStream || count == 0)
        return 0;
    return std::fwrite(buffer, 1, count, mStream);
}

bool TDiskFileData::AtEOF()
{
    return !mStream || std::feof(mStream);
}

// ---- registered memory blocks ----

bool TMemoryFile::Open(str const& reference, _eFileMode mode)
{
    Close();
    if (mode != kFileRead)
        return false;
    char const* text = reference.get_utf8();
    char const* comma = std::strchr(text, ',');
    if (text[0] != '&' || !comma)
        return false;
    // Both numbers are decimal and strtoull stops at the comma: "&4096,100" gives address 4096 and
    // size 100.
    unsigned long long address = std::strtoull(text + 1, nullptr, 10);
    unsigned long long size = std::strtoull(comma + 1, nullptr, 10);
    if (size > std::numeric_limits<uint32_t>::max())
        return false;
    return OpenBlock(reinterpret_cast<void const*>(uintptr_t(address)), uint32_t(size));
}

bool TMemoryFile::OpenBlock(void const* address, uint32_t size)
{
    Close();
    if (!address)
        return false;
    mAddress = static_cast<unsigned char const*>(address);
    mSize = size;
    mPosition = 0;
    return true;
}

void TMemoryFile::Close()
{
    mAddress = nullptr;
    mSize = 0;
    mPosition = 0;
}

void TMemoryFile::Unget()
{
    Seek(-1, kSeekCurrent);
}

void TMemoryFile::Seek(long offset, _eFileSeek origin)
{
    SeekInside(offset, origin);
}

unsigned long TMemoryFile::Read(void* buffer, unsigned long count)
{
    if (!mAddress)
        return 0;
    unsigned long n = Available(count);
    if (n > 0)
        std::memcpy(buffer, mAddress + mPosition, n);
    mPosition += uint32_t(n);
    return n;
}

unsigned long TMemoryFile::Write(void const*, unsigned long)
{
    return 0;
}

bool TMemoryFile::AtEOF()
{
    return mPosition == mSize;
}

// ---- "buffer:" files ----

TStringFileData::~TStringFileData()
{
    Close();
}

bool TStringFileData::Open(str const&, _eFileMode)
{
    Close();
    mEOF = false;
    return true;
}

void TStringFileData::Close()
{
    std::free(mBuffer);
    mBuffer = nullptr;
    mSize = mPosition = mCapacity = 0;
    mEOF = true;
}

void TStringFileData::Unget()
{
    Seek(-1, kSeekCurrent);
    mEOF = false;
}

void TStringFileData::Seek(long offset, _eFileSeek origin)
{
    if (SeekInside(offset, origin))
        mEOF = false;
}

unsigned long TStringFileData::Read(void* buffer, unsigned long count)
{
    // Asking for exactly what is left does not set the flag. With size 10 and position 8, reading
    // 2 bytes leaves it false, while asking for 3 returns 2 and sets it.
    if (uint64_t(mPosition) + count > mSize)
        mEOF = true;
    unsigned long n = Available(count);
    if (n > 0)
        std::memcpy(buffer, mBuffer + mPosition, n);
    mPosition += uint32_t(n);
    return n;
}

unsigned long TStringFileData::Write(void const* buffer, unsigned long count)
{
    // The sum is taken in 64 bits so that it cannot wrap; a write that would end past the 32-bit
    // limit is refused whole and changes nothing.
    uint64_t end = uint64_t(mPosition) + count;
    if (end > std::numeric_limits<uint32_t>::max())
        return 0;
    if (end > mCapacity) {
        // Double, and when doubling is not enough add twice the request on top.
        uint64_t capacity = uint64_t(mCapacity) * 2;
        // An empty buffer given 10 bytes gets capacity 0 + 20 = 20. From 20, a write ending at 25
        // gets 40, and one of 100 bytes at position 20 gets 40 + 200 = 240. The result covers the
        // end because the position never exceeds the old capacity.
        if (capacity < end)
            capacity += uint64_t(count) * 2;
        capacity = std::min<uint64_t>(capacity, std::numeric_limits<uint32_t>::max());
        auto* grown = static_cast<unsigned char*>(std::malloc(size_t(capacity)));
        // The old buffer is released only after the new one is filled, so a failed allocation
        // leaves the contents and position as they were.
        if (!grown)
            return 0;
        if (mSize > 0)
            std::memcpy(grown, mBuffer, mSize);
        std::free(mBuffer);
        mBuffer = grown;
        mCapacity = uint32_t(capacity);
    }
    if (count > 0)
        std::memcpy(mBuffer + mPosition, buffer, count);
    mPosition = uint32_t(end);
    // Writing inside the text overwrites without shortening it: with size 10, 3 bytes written at
    // position 4 move the position to 7 and the size stays 10.
    mSize = std::max(mSize, mPosition);
    return count;
}

bool TStringFileData::AtEOF()
{
    return mEOF;
}

} // namespace CV50
