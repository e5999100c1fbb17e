// The fuzz input read as an XML document through the engine's file layer: the bytes stand as an
// in-memory file under the name given while the document reads them.
#pragma once
#include "core/str.h"
#include "fs/file.h"
#include "fs/xml.h"

#include <cstddef>
#include <cstdint>

// False when the input is too large to stand as a file or is no XML document.
inline bool LoadFuzzXml(const char* name, uint8_t const* data, size_t size, CV50::TXmlDocument& document)
{
    if (size > UINT32_MAX)
        return false;
    CV50::TFile::AddMemoryFile(CV50::str(name), size ? data : reinterpret_cast<uint8_t const*>(""), uint32_t(size));
    const bool loaded = document.LoadFile(name);
    CV50::TFile::AddMemoryFile(CV50::str(name), nullptr, 0);
    return loaded;
}
