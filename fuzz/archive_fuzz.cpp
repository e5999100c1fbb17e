// Fuzz target: a ".qnp" archive directory, then every member it registers opened and read
// (reads, seeks, ungets) through TFlatFile.
#include "fs/flat_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string const& ArchivePath()
{
    static std::string path = [] {
        char name[] = "/tmp/fryhaven_archive_fuzz_XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        std::atexit([] { unlink(ArchivePath().c_str()); });
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    std::string const& path = ArchivePath();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    TFlatFile::TResourceMap map;
    TFlatFile::ReadFlatFile(map, str(path.c_str()));
    unsigned char buffer[256];
    for (auto const& [name, location] : map) {
        TFlatFile member;
        if (!member.Open(str(location.Text().c_str()), kFileRead))
            continue;
        while (member.Read(buffer, sizeof buffer) > 0) {
        }
        member.Seek(-3, kSeekEnd);
        member.Unget();
        member.Read(buffer, 7);
        member.Seek(1 << 30, kSeekCurrent);
        member.Read(buffer, 1);
    }
    return 0;
}
