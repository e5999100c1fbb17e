// The failing disk is a VFS of SQLite's own: the default one, whose files it opens behind files
// of its own that answer writes or syncs with the fault's error.
#include "support/failing_disk.h"

#include <sqlite3.h>

namespace failingdisk {

namespace {

sqlite3_vfs gLayer;
sqlite3_vfs* gBase = nullptr;
EFault gFault = EFault::kNone;

// The layer's file: the default VFS's file lies right behind it.
struct TFile {
    sqlite3_file mBase;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<TFile*>(file)->Real();
}

int Write(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset)
{
    return gFault == EFault::kFull ? SQLITE_FULL : Real(file)->pMethods->xWrite(Real(file), data, size, offset);
}

int Sync(sqlite3_file* file, int flags)
{
    return gFault == EFault::kIoErrorOnSync ? SQLITE_IOERR_FSYNC : Real(file)->pMethods->xSync(Real(file), flags);
}

// Every other call goes to the default VFS's file as it is.
template <auto Method, class... Args>
int Pass(sqlite3_file* file, Args... args)
{
    return (Real(file)->pMethods->*Method)(Real(file), args...);
}

const sqlite3_io_methods kMethods = {
    1,
    &Pass<&sqlite3_io_methods::xClose>,
    &Pass<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    &Write,
    &Pass<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    &Sync,
    &Pass<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    &Pass<&sqlite3_io_methods::xLock, int>,
    &Pass<&sqlite3_io_methods::xUnlock, int>,
    &Pass<&sqlite3_io_methods::xCheckReservedLock, int*>,
    &Pass<&sqlite3_io_methods::xFileControl, int, void*>,
    &Pass<&sqlite3_io_methods::xSectorSize>,
    &Pass<&sqlite3_io_methods::xDeviceCharacteristics>,
    // Version 1: no shared memory, no memory mapping.
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const int rc = gBase->xOpen(gBase, name, Real(file), flags, outFlags);
    // A file the default VFS did not open is not closed through the layer either.
    file->pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    return rc;
}

} // namespace

void Install()
{
    if (gBase)
        return;
    gBase = sqlite3_vfs_find(nullptr);
    gLayer = *gBase;
    gLayer.zName = "failingdisk";
    gLayer.szOsFile = int(sizeof(TFile)) + gBase->szOsFile;
    gLayer.xOpen = &Open;
    sqlite3_vfs_register(&gLayer, 1);
}

void SetFault(EFault fault)
{
    gFault = fault;
}

} // namespace failingdisk
