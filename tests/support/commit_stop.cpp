// The stop is a VFS of SQLite's own: the default one with its delete replaced, so that the
// journal's deletion can be bracketed by a kill.
#include "support/commit_stop.h"

#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace commitstop {

namespace {

sqlite3_vfs gLayer;
sqlite3_vfs* gBase = nullptr;
int gCommitsLeft = 0; // 0: not armed
EWhen gWhen = EWhen::kBefore;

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

} // namespace

void Install()
{
    if (gBase)
        return;
    gBase = sqlite3_vfs_find(nullptr);
    gLayer = *gBase;
    gLayer.zName = "commitstop";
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

} // namespace commitstop
