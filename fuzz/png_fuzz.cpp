// Fuzz target: a PNG file decoded to BGRA through the engine's PNG loader.
#include "fs/file.h"
#include "fs/png_codec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    const str name("fuzz_input.png");
    TFile::AddMemoryFile(name, size ? static_cast<void const*>(data) : "", uint32_t(size));
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, hasAlpha = 0;
    unsigned long unused = 0;
    EzPngLoadImage(name, &pixels, &width, &height, &unused, &hasAlpha);
    EzPngFreeImage(pixels);
    TFile::AddMemoryFile(name, nullptr, 0);
    return 0;
}
