// Regular files only: the shape is told from the opened descriptor, so nothing can swap a FIFO
// in between a look and the open.
#include "fs/regular_file.h"

#include "core/debug.h"
#include "core/str.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CV50 {

namespace {

const char* Shape(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no regular file";
}

// The caller's refusal text when it names the fault itself, else the door's line.
void Refuse(const char* path, const str& why, std::string* refusal)
{
    if (refusal)
        refusal->assign(why.get_utf8(), size_t(why.bytes()));
    else
        qnWriteDbg(str::getFormattedUnsafe("ERROR: %s %s; it is not opened", path, why.get_utf8()));
}

} // namespace

int OpenRegularFile(const char* path, int flags, unsigned permissions, long long maxBytes, std::string* refusal)
{
    if (refusal)
        refusal->clear();
    if (!path || !*path)
        return -1;
    const int fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode_t(permissions));
    if (fd < 0) {
        // A FIFO opened for writing without a reader answers ENXIO at once instead of waiting.
        const int error = errno;
        if (error != ENOENT)
            Refuse(path, str::getFormattedUnsafe("cannot be opened (%s)", std::strerror(error)), refusal);
        errno = error;
        return -1;
    }
    struct stat info {};
    const bool reads = (flags & O_ACCMODE) != O_WRONLY && !(flags & O_TRUNC);
    str why;
    if (::fstat(fd, &info) != 0)
        why = str::getFormattedUnsafe("cannot be examined (%s)", std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        why = str::getFormattedUnsafe("is %s, not a file", Shape(info.st_mode));
    else if (reads && info.st_size > maxBytes)
        why = str::getFormattedUnsafe("holds %lld bytes, more than the %lld a file may hold", (long long)info.st_size,
                                      maxBytes);
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        why = str::getFormattedUnsafe("cannot be set to wait (%s)", std::strerror(errno));
    if (why.bytes() == 0)
        return fd;
    ::close(fd);
    Refuse(path, why, refusal);
    errno = EINVAL;
    return -1;
}

std::FILE* OpenRegularStream(const char* path, const char* mode, long long maxBytes, std::string* refusal)
{
    if (refusal)
        refusal->clear();
    if (!mode || !*mode)
        return nullptr;
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = 0;
    switch (mode[0]) {
    case 'r':
        flags = update ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        return nullptr;
    }
    const int fd = OpenRegularFile(path, flags, 0666, maxBytes, refusal);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream)
        ::close(fd);
    return stream;
}

std::string ReadRegularFile(const char* path, long long maxBytes)
{
    std::string text;
    const int fd = OpenRegularFile(path, O_RDONLY, 0, maxBytes);
    if (fd < 0)
        return text;
    // The size looked at on opening is no promise: a file may grow after it, and the kernel's
    // own files say 0 and hold more. The read itself keeps to the limit.
    str why;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            why = str::getFormattedUnsafe("cannot be read (%s)", std::strerror(errno));
        else if (text.size() + size_t(got) > size_t(maxBytes))
            why = str::getFormattedUnsafe("holds more than the %lld bytes a file may hold", maxBytes);
        if (why.bytes() != 0)
            break;
        text.append(block, size_t(got));
    }
    ::close(fd);
    if (why.bytes() == 0)
        return text;
    qnWriteDbg(str::getFormattedUnsafe("ERROR: %s %s; it is not read", path, why.get_utf8()));
    return std::string();
}

} // namespace CV50
