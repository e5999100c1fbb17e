// The fuzz input read as a resource file: the bytes stand as an in-memory file under the name the
// game reads, and a fresh resource manager loads it, so a reader that asks the resource manager
// for its file gets the input and nothing a previous input left.
#pragma once
#include "core/str.h"
#include "fs/file.h"
#include "framework/resource_manager.h"

#include <cstddef>
#include <cstdint>

// Runs read while the input stands as the file; nothing when the input is too large for a file.
template <class Read>
void WithFuzzResource(const char* name, uint8_t const* data, size_t size, Read&& read)
{
    if (size > UINT32_MAX)
        return;
    const CV50::str file(name);
    CV50::TFile::AddMemoryFile(file, size ? data : reinterpret_cast<uint8_t const*>(""), uint32_t(size));
    TResourceManager::Create()->LoadNow(file);
    read();
    TResourceManager::Delete();
    CV50::TFile::AddMemoryFile(file, nullptr, 0);
}
