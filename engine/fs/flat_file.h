// Packed ".qnp" archives: reading an archive's directory into the resource map, and
// TFlatFile, the file data kind that reads one member through its own archive handle. A member
// reads with positioned reads through a small buffer of its own, so opening one costs no seek.
//
// Format (little-endian): "QNPK", int32 entry count, then per entry a uint8 name length n,
// n name bytes, uint32 data offset from the file start and uint32 data size.
#pragma once
#include "core/str.h"
#include "fs/file_data.h"
#include "fs/resource_location.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace CV50 {

class TFlatFile final : public TBoundedFileData {
public:
    using TResourceMap = std::map<std::string, TResourceLocation>;

    TFlatFile();
    ~TFlatFile() override;

    // Registers the members of every archive (a file whose name contains ".qnp") directly in
    // the folder, in ascending name order, so later archives win.
    static void InitFlatFiles(str const& folder, TResourceMap& map);
    // Reads one archive's directory and maps each member's resource key to its location.
    // A missing file or wrong magic is skipped quietly; a directory that does not fit the file
    // is an error and registers nothing. True when the archive was mounted.
    static bool ReadFlatFile(TResourceMap& map, str const& path);

    // Opens the member a text reference "@archive:offset,size" names.
    bool Open(str const& reference, _eFileMode mode) override;
    // Opens the member at a location of the resource map. With a refusal, an archive that is
    // there but refused is not named: why goes there.
    bool OpenMember(TResourceLocation const& location, std::string* refusal = nullptr);
    void Close() override;
    void Unget() override;
    void Seek(long offset, _eFileSeek origin) override;
    unsigned long Read(void* buffer, unsigned long count) override;
    unsigned long Write(void const* buffer, unsigned long count) override;
    bool AtEOF() override;

private:
    // Reads from the member's byte `from` on; fewer bytes when the archive was cut short.
    unsigned long ReadAt(uint32_t from, unsigned char* buffer, unsigned long count);

    static constexpr uint32_t kBufferSize = 4096;

    int mArchive = -1; // this member's own handle on the archive
    uint32_t mOffset = 0;
    bool mEOF = false;
    // Member bytes [mBufferStart, mBufferStart + mBufferLength) read ahead for small reads.
    std::unique_ptr<unsigned char[]> mBuffer;
    uint32_t mBufferStart = 0;
    uint32_t mBufferLength = 0;
};

} // namespace CV50
