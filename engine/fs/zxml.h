// The "ZXML" container: a zlib-compressed text behind a 12-byte header (little-endian):
// "ZXML", uint32 compressed length, uint32 uncompressed length, then the zlib stream.
// XML loading and the string tables both read it; the packer for it lives with the tools.
#pragma once
#include <cstddef>
#include <string>

namespace CV50 {

// True when the bytes begin with the "ZXML" magic (anything else is plain text).
bool ZxmlIsContainer(void const* data, size_t size);

// Unpacks a container into text. A short header, lengths that do not match the data, or a
// stream that does not inflate to exactly the declared length: an "ERROR: " line and false.
bool ZxmlUnpack(void const* data, size_t size, std::string& text);

} // namespace CV50
