// A disk that fails under the SQLite databases of the process, as a real one does: full, every
// write to their files answers SQLITE_FULL (the statements that need the journal fail, and so
// does a commit); with an I/O error on sync, the writes pass but forcing them to the disk fails,
// which only a commit does. SQLite then rolls the transaction back whole. A test installs the
// layer before it opens its databases; without a fault the layer only passes the calls on.
#pragma once

namespace failingdisk {

enum class EFault { kNone, kFull, kIoErrorOnSync };

// The databases this process opens from now on go through the layer. Once per process.
void Install();
void SetFault(EFault fault);

} // namespace failingdisk
