// Fuzz target: a JPEG file decoded to BGRA through the engine's JPEG loader.
#include "fs/file.h"
#include "fs/jpeg_codec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    const str name("fuzz_input.jpg");
    TFile::AddMemoryFile(name, size ? static_cast<void const*>(data) : "", uint32_t(size));
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    EzJpegLoadImage(name, &pixels, &width, &height);
    EzJpegFreeImage(pixels);
    TFile::AddMemoryFile(name, nullptr, 0);
    return 0;
}
