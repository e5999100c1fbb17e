// TFile: the handle of every read and write in the engine. It opens a resource name onto one
// file data kind (disk file, archive member, registered memory block or the growable
// "buffer:") and owns it. Its static half is the process-wide resource map, built once at
// start-up, that turns case-insensitive resource names into locations (file_resources.cpp).
#pragma once
#include "core/str.h"
#include "fs/file_data.h"
#include "fs/resource_location.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CV50 {

class TFile {
public:
    TFile();
    ~TFile();
    TFile(TFile const&) = delete;
    TFile& operator=(TFile const&) = delete;

    // With a refusal, a file that is there but refused (a FIFO, a folder, one too large) writes
    // no line: why it was refused ("is a FIFO, not a file") goes there for the reader's own
    // line, and it stays empty when the file opens or the name leads to none.
    bool Open(str const& name, _eFileMode mode, std::string* refusal = nullptr);
    void Close();
    bool IsValid() const { return mData != nullptr; }
    unsigned long Read(void* buffer, unsigned long count);
    unsigned long Write(void const* buffer, unsigned long count);
    void Seek(long offset, _eFileSeek origin);
    long Tell() const;
    long Size() const;
    bool AtEOF() const;
    void Unget();
    void* GetBase() const;
    str AsString() const; // the text of a "buffer:" file

    // ---- resource map (shared by all handles and threads) ----

    // The user's, the shared and the desktop data folders behind "user:", "common:", "desktop:".
    static void SetUserDataDirs(str const& user, str const& common, str const& desktop);
    // Selects the early-access mask "earlyglance.txt" in place of "final.txt".
    static void SetEarlyglance(bool earlyglance);
    // Builds the map: mask file, the assets folder, then (unless the setting "activex" is "1")
    // the user and common folders. The facade's built-in files are registered first.
    static void ScanForResources();
    static void ScanFolderForResources(str const& folder, str const& prefix);
    // Adds (or removes) the whitespace-separated names of a mask text to the exclusion set;
    // the token "-*" empties the set. True when the text held "-*".
    static bool InternalAddFileMask(char const* text, bool add);
    static bool FileAllowed(str const& name);
    // The location of a name as text: a disk path, an archive member reference
    // "@index:offset,size" or a memory reference "&address,size"; empty when the name does not
    // resolve. With check set,
    // excluded names and user/common/desktop files without read-write access do not resolve.
    static str TranslateResource(str const& name, bool check);
    static bool Exists(str const& name);
    // The disk path of the folder the scan found where the name would be a file (a folder named
    // "strings.xml"), empty when none stands there. Such a name does not resolve: opening it
    // reads as a missing file, with the refusal line a folder gets.
    static str FolderInPlace(str const& name);
    // Walks the names under a folder in byte order: start with an empty cursor, call until false.
    static bool GetNextFile(str const& folder, str* cursor, bool recursive);
    // Registers a memory block under a name (not copied: it must outlive the registration);
    // a null address unregisters the name.
    static void AddMemoryFile(str const& name, void const* address, uint32_t size);
    static void ShutDownFileSystem();

private:
    // The typed location behind TranslateResource (a literal "::" path that merely looks like a
    // reference stays a path); false when the name does not resolve.
    static bool Locate(str const& name, bool check, TResourceLocation& location);

    std::unique_ptr<TFileData> mData;
};

// Why an Open given a refusal found no file, for the reader's line: the refusal, or the reader's
// own words for a name that leads to no file.
inline const char* qnOpenFault(std::string const& refusal, const char* missing)
{
    return refusal.empty() ? missing : refusal.c_str();
}

// True when the operating system grants the access bits (4 read, 2 write) to a path.
bool qnAccess(str const& path, int mode);

} // namespace CV50
