// Unpacking "ZXML" containers.
#include "fs/zxml.h"

#include "core/debug.h"
#include "fs/little_endian.h"

#include <cstdint>
#include <cstring>
#include <zlib.h>

namespace CV50 {

namespace {

// Unpacks a compressed text with the cheap tests first: magic and header size, then both declared
// lengths, and only then the allocation and zlib.
constexpr size_t kZxmlHeader = 12;
// zlib cannot inflate beyond about 1032:1; a larger claim is a damaged header, not a reason
// to allocate gigabytes.
constexpr uint64_t kZxmlMaxRatio = 1032;

} // namespace

bool ZxmlIsContainer(void const* data, size_t size)
{
    return data && size >= 4 && std::memcmp(data, "ZXML", 4) == 0;
}

bool ZxmlUnpack(void const* data, size_t size, std::string& text)
{
    auto const* bytes = static_cast<unsigned char const*>(data);
    if (!ZxmlIsContainer(data, size) || size < kZxmlHeader) {
        qnWriteDbg(str("ERROR: ZXML container too short"));
        return false;
    }
    uint32_t packed = qnReadLe32(bytes + 4);
    uint32_t unpacked = qnReadLe32(bytes + 8);
    // The size test above keeps the subtraction from wrapping, and the 64-bit product cannot
    // overflow. With 10 packed bytes at most 10320 unpacked ones are accepted; bytes left over
    // behind the stream are tolerated.
    if (packed > size - kZxmlHeader || uint64_t(unpacked) > uint64_t(packed) * kZxmlMaxRatio) {
        qnWriteDbg(str("ERROR: ZXML container lengths do not match its data"));
        return false;
    }
    text.assign(unpacked, '\0');
    uLongf produced = unpacked;
    int status = uncompress(reinterpret_cast<Bytef*>(text.data()), &produced, bytes + kZxmlHeader,
                            packed);
    // A stream that ends early still returns Z_OK with fewer bytes, so the count is compared too.
    if (status != Z_OK || produced != unpacked) {
        qnWriteDbg(str("ERROR: ZXML container holds a damaged stream"));
        text.clear();
        return false;
    }
    return true;
}

} // namespace CV50
