// Packed ".qnp" archives: reading an archive's directory into the resource map, and
// TFlatFile, the file data kind that reads one member. An archive is opened once, when the first
// of its members is (that open checks its shape, as every disk file's does), and its members read
// from that one descriptor with positioned reads through a small buffer of their own, so opening a
// member costs no system call and threads read members at once.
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

class TFlatArchive; // an archive's open descriptor (flat_file.cpp)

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
    // Lets go of every archive's descriptor (members open now keep theirs): the next member
    // opened opens its archive again, checking its shape again.
    static void CloseArchives();

    // Opens the member a text reference "@archive:offset,size" names.
    bool Open(str const& reference, _eFileMode mode) override;
    // Opens the member at a location of the resource map. With a refusal, an archive that is
    // there but refused is not named: why goes there; a refused archive is tried again with the
    // next member.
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

    // The archive's descriptor, shared with its other members; null while closed.
    std::shared_ptr<const TFlatArchive> mArchive;
    uint32_t mOffset = 0;
    bool mEOF = false;
    // Member bytes [mBufferStart, mBufferStart + mBufferLength) read ahead for small reads.
    std::unique_ptr<unsigned char[]> mBuffer;
    uint32_t mBufferStart = 0;
    uint32_t mBufferLength = 0;
};

} // namespace CV50
