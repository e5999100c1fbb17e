// Opening a path on disk only as a regular file of a bounded size. Every disk file the engine and
// the game read or write opens here: a folder, a FIFO, a device or a file that cannot be opened is
// one "ERROR: " line (this door's, or the caller's own when it takes the refusal) and no file,
// never a wait for a FIFO's writer, a buffer sized from a folder or a read that blocks. A missing
// file is no file, silently: many files are optional.
#pragma once
#include <cstdio>
#include <string>

namespace CV50 {

// The most a file opened for reading may hold: no reader sizes a buffer beyond it.
inline constexpr long long kMaxFileBytes = 256LL << 20;

// A descriptor opened with open(2)'s flags (and O_CLOEXEC), or -1 with errno ENOENT for a missing
// file and EINVAL (or the open's own error) for a refused one. The open itself never waits:
// O_NONBLOCK is cleared only once the file is known to be a regular one. A file opened for
// reading without truncation holds at most maxBytes. Given a refusal, a refused file writes no
// line: why it was refused ("is a FIFO, not a file") is put there for the caller's own line, and
// it is left empty when a file opens or is missing.
int OpenRegularFile(const char* path, int flags, unsigned permissions = 0666, long long maxBytes = kMaxFileBytes,
                    std::string* refusal = nullptr);

// The same as a C stream with fopen's modes ("r", "w", "a", "r+", each with or without "b").
std::FILE* OpenRegularStream(const char* path, const char* mode, long long maxBytes = kMaxFileBytes,
                             std::string* refusal = nullptr);

// A whole regular file of at most maxBytes, or empty: a missing file silently, any other fault
// with its line (one that holds more than maxBytes when read or cannot be read included).
std::string ReadRegularFile(const char* path, long long maxBytes = kMaxFileBytes);

} // namespace CV50
