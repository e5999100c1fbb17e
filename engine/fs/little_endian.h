// Reading the little-endian integers of the engine's file formats (archives, ZXML, raw values).
#pragma once
#include <cstdint>

namespace CV50 {

// The 32-bit value whose lowest byte comes first at p.
constexpr uint32_t qnReadLe32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace CV50
