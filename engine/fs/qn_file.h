// The C file API over TFile handles, for code written against stdio-style calls (the script
// loader, the codecs, the XML glue). The plain functions have C linkage; the engine-namespace
// overloads take `str`.
#pragma once

#ifdef __cplusplus
#include "core/str.h"
#include "fs/file.h"
#include "fs/little_endian.h"

#include <cstring>

typedef CV50::TFile qn_file;
extern "C" {
#else
typedef struct qn_file qn_file;
#endif

// Mode: 0 read, 1 write (truncate or create), 2 append, 3 read and update. Null on failure.
qn_file* qn_open(char const* name, int mode);
void qn_close(qn_file* file);
unsigned long qn_read(qn_file* file, void* buffer, unsigned long count);
unsigned long qn_write(qn_file* file, void const* buffer, unsigned long count);
// Origin: 0 from the current position, 1 from the start, 2 from the end. Returns 0.
int qn_seek(qn_file* file, long offset, int origin);
long qn_tell(qn_file* file);
int qn_eof(qn_file* file);
// The next byte (0 to 255), or -1 when closed, at the end or when the read fails.
int qn_getc(qn_file* file);
// Steps back one byte: the byte before the position is read again next.
void qn_ungetc(qn_file* file);
// Reads a line (CR LF and LF end it; a lone CR does not) into buffer, zero-terminated.
// Returns a pointer to the terminating zero, or null when the file is closed or no byte
// could be read. A last line without a line feed is returned like any other.
char* qn_gets(qn_file* file, char* buffer, int size);
int qn_error(qn_file* file);
int qn_exists(char const* name);

#ifdef __cplusplus
}

namespace CV50 {

// With a refusal, as TFile::Open.
TFile* qn_open(str const& name, _eFileMode mode, std::string* refusal = nullptr);
unsigned long qn_puts(TFile* file, char const* text);
unsigned long qn_puts(TFile* file, str const& text);

// Reads a raw 4-byte little-endian value.
template <typename T>
bool ReadBinary(TFile* file, T* value)
{
    static_assert(sizeof(T) == 4, "4-byte values only");
    unsigned char bytes[4];
    if (::qn_read(file, bytes, 4) != 4)
        return false;
    const uint32_t raw = qnReadLe32(bytes);
    std::memcpy(value, &raw, 4);
    return true;
}

} // namespace CV50
#endif
