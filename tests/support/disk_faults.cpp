// The layer is a VFS of SQLite's own over the default one: its delete brackets the journal's
// deletion by a kill, and it opens the default VFS's files behind files of its own that answer
// writes or syncs with the fault's error.
#include "support/disk_faults.h"

#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace diskfaults {

namespace {

sqlite3_vfs gLayer;
sqlite3_vfs* gBase = nullptr;
int gCommitsLeft = 0; // 0: not armed
EWhen gWhen = EWhen::kBefore;
EFault gFault = EFault::kNone;

bool IsJournal(const char* name)
{
    constexpr char kSuffix[] = "-journal";
    const size_t length = std::strlen(name);
    return length >= sizeof kSuffix - 1 && std::strcmp(name + length - (sizeof kSuffix - 1), kSuffix) == 0;
}

int DeleteFile(sqlite3_vfs*, const char* name, int syncFolder)
{
    const bool stop = gCommitsLeft > 0 && IsJournal(name) && --gCommitsLeft == 0;
    if (stop && gWhen == EWhen::kBefore)
        kill(getpid(), SIGKILL);
    const int rc = gBase->xDelete(gBase, name, syncFolder);
    if (stop)
        kill(getpid(), SIGKILL);
    return rc;
}

// The layer's file: the default VFS's file lies right behind it.
sqlite3_file* Real(sqlite3_file* file)
{
    return file + 1;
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

// The barrier returns nothing, so it has no Pass of its own.
void ShmBarrier(sqlite3_file* file)
{
    Real(file)->pMethods->xShmBarrier(Real(file));
}

const sqlite3_io_methods kMethods = {
    2,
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
    // Version 2: the shared memory of a write-ahead log, as the default VFS keeps it; no memory
    // mapping.
    &Pass<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
    &Pass<&sqlite3_io_methods::xShmLock, int, int, int>,
    &ShmBarrier,
    &Pass<&sqlite3_io_methods::xShmUnmap, int>,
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
    gLayer.zName = "diskfaults";
    gLayer.szOsFile = int(sizeof(sqlite3_file)) + gBase->szOsFile;
    gLayer.xOpen = &Open;
    gLayer.xDelete = &DeleteFile;
    sqlite3_vfs_register(&gLayer, 1);
}

void StopAtCommit(int count, EWhen when)
{
    gCommitsLeft = count;
    gWhen = when;
}

bool RunInChild(const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void SetFault(EFault fault)
{
    gFault = fault;
}

} // namespace diskfaults
