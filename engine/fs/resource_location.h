// TResourceLocation: where the resource map says a resource's bytes are - a disk path, a member
// of a mounted archive or a registered memory block - and qnResourceKey, the one function that
// turns a resource name into its key for scanning, mounting archives and looking names up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace CV50 {

struct TResourceLocation {
    enum class EKind : uint8_t { kPath, kArchiveMember, kMemory };

    EKind kind = EKind::kPath;
    uint32_t archive = 0; // the mounted archive's index (members)
    uint32_t offset = 0;  // the member's first byte in its archive
    uint32_t size = 0;    // members and memory blocks
    const void* address = nullptr; // memory blocks
    std::string path;     // the disk file, or the archive a member lies in

    static TResourceLocation Path(std::string path);
    static TResourceLocation ArchiveMember(uint32_t archive, std::string archivePath, uint32_t offset, uint32_t size);
    static TResourceLocation Memory(const void* address, uint32_t size);

    // The location as text: the path, "@archive:offset,size" or "&address,size".
    std::string Text() const;
};

// The map's key of a resource name: ASCII letters lower-cased, every other byte kept.
std::string qnResourceKey(std::string_view name);

} // namespace CV50
