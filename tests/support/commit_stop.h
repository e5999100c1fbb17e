// Stopping a process at a commit of its SQLite databases, as a kill or a power cut would. A test
// forks a child (RunInChild) that installs the file layer before it opens its databases, arms
// the stop and runs the real save path; the child dies by SIGKILL at the chosen commit, and the
// test opens the files again to see what survived. Under SQLite's rollback journal a commit is
// the deletion of its journal: stopped just before it, the next open rolls the transaction
// back; just after it, the commit has happened.
#pragma once
#include <functional>

namespace commitstop {

enum class EWhen { kBefore, kAfter };

// The databases this process opens from now on go through the layer. Once per process.
void Install();
// The count-th commit from now (1: the next one) of a database opened through the layer ends
// the process with SIGKILL, just before or just after it. Commits that write nothing don't count.
void StopAtCommit(int count, EWhen when);
// Runs the work in a forked child, which ends at once when the work returns (no destructors,
// no exit handlers); true when the child was killed rather than returning.
bool RunInChild(const std::function<void()>& work);

} // namespace commitstop
