// TFile handles: opening a resource name onto the right file data kind.
#include "fs/file.h"

#include "fs/flat_file.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace CV50 {

namespace {

// Creates the missing folders on the way to a file about to be written.
void FileMakeParentFolders(std::string const& path)
{
    // Starting at 1 skips the root slash. For "/a/b/c.txt" this tries "/a", then "/a/b"; the part
    // after the last slash is the file and is never made a folder.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (access(folder.c_str(), R_OK | W_OK) != 0)
            mkdir(folder.c_str(), 0755); // a failure shows when the file itself fails to open
    }
}

} // namespace

TFile::TFile() = default;

TFile::~TFile() = default;

bool TFile::Open(str const& name, _eFileMode mode, std::string* refusal)
{
    // The earlier file is dropped first, so a failed lookup or open leaves the handle closed
    // rather than on the old file.
    mData.reset();
    if (refusal)
        refusal->clear();
    // Only this exact name selects the string buffer, and it is tested before any lookup, so no
    // resource can take its place.
    if (name.view() == "buffer:") {
        mData = std::make_unique<TStringFileData>();
        return mData->Open(str(""), mode);
    }

    TResourceLocation location;
    if (!Locate(name, mode == kFileRead, location)) {
        // The door names a folder in the file's place, as it names one anywhere on disk.
        if (const str folder = FolderInPlace(name); folder.bytes())
            TDiskFileData().OpenPath(folder.get_utf8(), mode, refusal);
        return false;
    }

    switch (location.kind) {
    case TResourceLocation::EKind::kArchiveMember: {
        // Each kind is opened in a local and moved into mData only on success; a failure destroys
        // it and leaves the handle closed.
        auto member = std::make_unique<TFlatFile>();
        if (!member->OpenMember(location, refusal))
            return false;
        mData = std::move(member);
        return true;
    }
    case TResourceLocation::EKind::kMemory: {
        // Memory blocks can only be read; the refusal text stays empty here.
        if (mode != kFileRead)
            return false;
        auto block = std::make_unique<TMemoryFile>();
        if (!block->OpenBlock(location.address, location.size))
            return false;
        mData = std::move(block);
        return true;
    }
    case TResourceLocation::EKind::kPath:
        break;
    }
    // Folders are made only when writing, and before the open, which would fail without them.
    // Reading a missing file must leave the disk unchanged.
    if (mode != kFileRead)
        FileMakeParentFolders(location.path);
    auto disk = std::make_unique<TDiskFileData>();
    if (!disk->OpenPath(location.path.c_str(), mode, refusal))
        return false;
    mData = std::move(disk);
    return true;
}

void TFile::Close()
{
    mData.reset();
}

unsigned long TFile::Read(void* buffer, unsigned long count)
{
    return mData ? mData->Read(buffer, count) : 0;
}

unsigned long TFile::Write(void const* buffer, unsigned long count)
{
    return mData ? mData->Write(buffer, count) : 0;
}

void TFile::Seek(long offset, _eFileSeek origin)
{
    if (mData)
        mData->Seek(offset, origin);
}

long TFile::Tell() const
{
    // Without a file the position is -1, while Size gives 0, so only Tell sets a closed handle
    // apart from an empty file.
    return mData ? mData->Tell() : -1;
}

long TFile::Size() const
{
    return mData ? mData->Size() : 0;
}

bool TFile::AtEOF() const
{
    // True without a file, so a loop that reads until the end stops at once.
    return !mData || mData->AtEOF();
}

void TFile::Unget()
{
    if (mData)
        mData->Unget();
}

void* TFile::GetBase() const
{
    return mData ? mData->GetBase() : nullptr;
}

str TFile::AsString() const
{
    // The length comes from Size, so the block needs no terminator; without a base address the
    // result is empty.
    auto const* base = static_cast<char const*>(GetBase());
    return base ? str(base, static_cast<unsigned long>(Size())) : str();
}

bool qnAccess(str const& path, int mode)
{
    return access(path.get_utf8(), mode) == 0;
}

} // namespace CV50
