// File data kinds behind a TFile handle: the abstract TFileData and the kinds that need no
// archive: a disk file (C stream), a registered memory block and the growable "buffer:" text.
// Archive members (TFlatFile) live in flat_file.h.
#pragma once
#include "core/str.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace CV50 {

enum _eFileMode { kFileRead = 0, kFileWrite = 1, kFileAppend = 2, kFileUpdate = 3 };
enum _eFileSeek { kSeekCurrent = 0, kSeekStart = 1, kSeekEnd = 2 };

class TFileData {
public:
    virtual ~TFileData() = default;
    virtual bool Open(str const& name, _eFileMode mode) = 0;
    virtual void Close() = 0;
    virtual void Unget() = 0;
    virtual void Seek(long offset, _eFileSeek origin) = 0;
    virtual long Size() = 0;
    virtual long Tell() = 0;
    virtual unsigned long Read(void* buffer, unsigned long count) = 0;
    virtual unsigned long Write(void const* buffer, unsigned long count) = 0;
    virtual bool AtEOF() = 0;
    virtual void* GetBase() { return nullptr; }
};

// The file data kinds over a bounded run of bytes (memory blocks, buffers, archive members):
// the position and size they share and the seek that keeps the position inside.
class TBoundedFileData : public TFileData {
public:
    long Size() override { return mSize; }
    long Tell() override { return mPosition; }

protected:
    // Moves the position relative to the current position, the start or the size; a target
    // past the size or before the start lands on the size. True when the target lay within
    // the file (the size itself included).
    bool SeekInside(long offset, _eFileSeek origin);
    // How many of count bytes lie between the position and the size.
    unsigned long Available(unsigned long count) const { return count < mSize - mPosition ? count : mSize - mPosition; }

    uint32_t mSize = 0;
    uint32_t mPosition = 0;
};

class TDiskFileData final : public TFileData {
public:
    ~TDiskFileData() override;
    bool Open(str const& path, _eFileMode mode) override;
    // With a refusal, a file that is there but refused is not named: why goes there.
    bool OpenPath(char const* path, _eFileMode mode, std::string* refusal = nullptr);
    void Close() override;
    void Unget() override;
    void Seek(long offset, _eFileSeek origin) override;
    long Size() override;
    long Tell() override;
    unsigned long Read(void* buffer, unsigned long count) override;
    unsigned long Write(void const* buffer, unsigned long count) override;
    bool AtEOF() override;

private:
    FILE* mStream = nullptr;
    int mLastByte = -1;
};

// A block of memory registered with TFile::AddMemoryFile, opened from its "&address,size"
// reference. Read-only; the block belongs to whoever registered it.
class TMemoryFile final : public TBoundedFileData {
public:
    // Opens the block a text reference "&address,size" names, for reading only.
    bool Open(str const& reference, _eFileMode mode) override;
    bool OpenBlock(void const* address, uint32_t size);
    void Close() override;
    void Unget() override;
    void Seek(long offset, _eFileSeek origin) override;
    unsigned long Read(void* buffer, unsigned long count) override;
    unsigned long Write(void const* buffer, unsigned long count) override;
    bool AtEOF() override;

private:
    unsigned char const* mAddress = nullptr;
};

// The growable in-memory file behind the reserved name "buffer:".
class TStringFileData final : public TBoundedFileData {
public:
    ~TStringFileData() override;
    bool Open(str const& name, _eFileMode mode) override;
    void Close() override;
    void Unget() override;
    void Seek(long offset, _eFileSeek origin) override;
    unsigned long Read(void* buffer, unsigned long count) override;
    unsigned long Write(void const* buffer, unsigned long count) override;
    bool AtEOF() override;
    void* GetBase() override { return mBuffer; }
    uint32_t Capacity() const { return mCapacity; }

private:
    unsigned char* mBuffer = nullptr;
    uint32_t mCapacity = 0;
    bool mEOF = true;
};

} // namespace CV50
