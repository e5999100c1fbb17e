// Typed resource locations, their text form and the resource key.
#include "fs/resource_location.h"

#include <cinttypes>
#include <cstdio>

namespace CV50 {

// Builds the three kinds of resource location, writes them as text and folds resource names into
// map keys. Each factory starts from a default location and fills in just the fields its kind
// uses, so the kind must be looked at before any other field is read, as Text does.
TResourceLocation TResourceLocation::Path(std::string path)
{
    TResourceLocation location;
    location.path = std::move(path);
    return location;
}

TResourceLocation TResourceLocation::ArchiveMember(uint32_t archive, std::string archivePath, uint32_t offset,
                                                   uint32_t size)
{
    TResourceLocation location;
    location.kind = EKind::kArchiveMember;
    location.archive = archive;
    location.path = std::move(archivePath);
    location.offset = offset;
    location.size = size;
    return location;
}

TResourceLocation TResourceLocation::Memory(const void* address, uint32_t size)
{
    TResourceLocation location;
    location.kind = EKind::kMemory;
    location.address = address;
    location.size = size;
    return location;
}

std::string TResourceLocation::Text() const
{
    char text[64];
    switch (kind) {
    case EKind::kArchiveMember:
        // The archive's path is left out: member 50 bytes long at offset 100 of archive 2 reads
        // "@2:100,50".
        std::snprintf(text, sizeof text, "@%" PRIu32 ":%" PRIu32 ",%" PRIu32, archive, offset, size);
        return text;
    case EKind::kMemory:
        std::snprintf(text, sizeof text, "&%" PRIuPTR ",%" PRIu32, reinterpret_cast<uintptr_t>(address), size);
        return text;
    case EKind::kPath:
        break;
    }
    return path;
}

std::string qnResourceKey(std::string_view name)
{
    std::string key(name);
    // The plain ASCII test leaves the bytes of UTF-8 sequences alone, whatever the locale.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return key;
}

} // namespace CV50
