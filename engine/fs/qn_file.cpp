// The C file API: thin wrappers over TFile.
#include "fs/qn_file.h"

#include <cstring>

namespace CV50 {

// Puts stdio-style calls over TFile: the namespace overloads take str, the C functions take plain
// strings and forward to the same objects. A handle is a heap TFile that belongs to the caller
// from qn_open until qn_close deletes it. The C functions accept a null handle and answer as for a
// closed file: nothing read or written, position -1, end reached, error set.
TFile* qn_open(str const& name, _eFileMode mode, std::string* refusal)
{
    auto* file = new TFile;
    if (file->Open(name, mode, refusal))
        return file;
    delete file;
    return nullptr;
}

unsigned long qn_puts(TFile* file, char const* text)
{
    return text ? ::qn_write(file, text, std::strlen(text)) : 0;
}

unsigned long qn_puts(TFile* file, str const& text)
{
    return ::qn_write(file, text.get_utf8(), text.bytes());
}

} // namespace CV50

using CV50::TFile;

extern "C" {

qn_file* qn_open(char const* name, int mode)
{
    // The range check keeps the cast below within the modes of _eFileMode.
    if (!name || mode < CV50::kFileRead || mode > CV50::kFileUpdate)
        return nullptr;
    return CV50::qn_open(CV50::str(name), static_cast<CV50::_eFileMode>(mode));
}

void qn_close(qn_file* file)
{
    delete file;
}

unsigned long qn_read(qn_file* file, void* buffer, unsigned long count)
{
    return file && buffer ? file->Read(buffer, count) : 0;
}

unsigned long qn_write(qn_file* file, void const* buffer, unsigned long count)
{
    return file && buffer ? file->Write(buffer, count) : 0;
}

int qn_seek(qn_file* file, long offset, int origin)
{
    // An unknown origin moves nothing, and the result is 0 either way.
    if (file && origin >= CV50::kSeekCurrent && origin <= CV50::kSeekEnd)
        file->Seek(offset, static_cast<CV50::_eFileSeek>(origin));
    return 0;
}

long qn_tell(qn_file* file)
{
    return file ? file->Tell() : -1;
}

int qn_eof(qn_file* file)
{
    return !file || file->AtEOF();
}

int qn_getc(qn_file* file)
{
    unsigned char byte = 0;
    if (!file || file->AtEOF() || file->Read(&byte, 1) != 1)
        return -1;
    return byte;
}

void qn_ungetc(qn_file* file)
{
    if (file)
        file->Unget();
}

char* qn_gets(qn_file* file, char* buffer, int size)
{
    if (!file || !file->IsValid() || !buffer || size < 1)
        return nullptr;
    int stored = 0;
    unsigned char byte = 0;
    // Needs room for one more byte and the closing zero: size 4 stores at most 3 bytes, and a
    // longer line continues in the next call.
    while (size - stored >= 2 && file->Read(&byte, 1) == 1) {
        buffer[stored++] = char(byte);
        if (byte == '\n')
            break;
        if (byte == '\r') {
            // Looks one byte past a CR. For "ab" CR LF the stored CR is overwritten, giving "ab"
            // and a single line feed.
            if (file->Read(&byte, 1) != 1)
                break;
            if (byte == '\n') {
                buffer[stored - 1] = '\n';
                break;
            }
            file->Seek(-1, CV50::kSeekCurrent); // a lone CR stays in the line
        }
    }
    buffer[stored] = '\0';
    // Nothing read (end of file, or a read error that would otherwise repeat for ever).
    if (stored == 0 && (size >= 2 || file->AtEOF()))
        return nullptr;
    return buffer + stored;
}

int qn_error(qn_file* file)
{
    return !file || !file->IsValid();
}

int qn_exists(char const* name)
{
    return name && TFile::Exists(CV50::str(name));
}

} // extern "C"
