// Faults of the disk under the SQLite databases of the process, as a test makes them happen.
// A stop: a process stopped at a commit, as a kill or a power cut would; a test forks a child
// (RunInChild) that installs the layer before it opens its databases, arms the stop and runs the
// real save path; the child dies by SIGKILL at the chosen commit, and the test opens the files
// again to see what survived. Under SQLite's rollback journal a commit is the deletion of its
// journal: stopped just before it, the next open rolls the transaction back; just after it, the
// commit has happened.
// A failing disk, as a real one fails: full, every write to the files answers SQLITE_FULL (the
// statements that need the journal fail, and so does a commit); with an I/O error on sync, the
// writes pass but forcing them to the disk fails, which only a commit does. SQLite then rolls
// the transaction back whole. Without a fault armed the layer only passes the calls on.
#pragma once
#include <functional>

namespace diskfaults {

enum class EWhen { kBefore, kAfter };
enum class EFault { kNone, kFull, kIoErrorOnSync };

// The databases this process opens from now on go through the layer. Once per process.
void Install();
// The count-th commit from now (1: the next one) of a database opened through the layer ends
// the process with SIGKILL, just before or just after it. Commits that write nothing don't count.
void StopAtCommit(int count, EWhen when);
// Runs the work in a forked child, which ends at once when the work returns (no destructors,
// no exit handlers); true when the child was killed rather than returning.
bool RunInChild(const std::function<void()>& work);
// The disk fails so from now on.
void SetFault(EFault fault);

} // namespace diskfaults
