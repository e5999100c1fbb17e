// Fuzz target: an INI file read through the game's INI reader (any bytes, cut headers, quotes
// and comments), looked up and reloaded.
#include "framework/ini.h"

#include "fs/file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using CV50::str;
    using CV50::TFile;
    if (size > UINT32_MAX)
        return 0;
    TFile::AddMemoryFile(str("fuzz/input.ini"), size ? data : reinterpret_cast<uint8_t const*>(""),
                         uint32_t(size));
    TIni ini(str("fuzz/input.ini"));
    ini.Get("S", "k");
    ini.SectionExist("S");
    ini.Reload();
    TFile::AddMemoryFile(str("fuzz/input.ini"), nullptr, 0);
    return 0;
}
