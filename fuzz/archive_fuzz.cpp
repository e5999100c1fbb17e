// Fuzz target: a ".qnp" archive directory, then every member it registers opened and read
// (reads, seeks, ungets) through TFlatFile.
#include "fs/flat_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The archive lives in memory: a memfd opened again by its /proc path, as the reader opens
// archives by name. Nothing is left on disk however the run ends.
int ArchiveFd()
{
    static const int fd = [] {
        const int made = memfd_create("fryhaven_archive_fuzz", MFD_CLOEXEC);
        if (made < 0)
            std::abort();
        return made;
    }();
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    const int fd = ArchiveFd();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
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
