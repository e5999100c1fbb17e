// Fuzz target: a JP2 file or J2K code stream decoded to BGRA through the engine's loader.
#include "fs/file.h"
#include "fs/jp2_codec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    const str name("fuzz_input.jp2");
    TFile::AddMemoryFile(name, size ? static_cast<void const*>(data) : "", uint32_t(size));
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, hasAlpha = 0;
    EzJp2LoadImage(name, &pixels, &width, &height, &hasAlpha);
    EzJp2FreeImage(pixels);
    TFile::AddMemoryFile(name, nullptr, 0);
    return 0;
}
