// TThread over std::thread.
#include "core/thread.h"

#include "core/debug.h"
#include "core/mutex.h"
#include "core/thread_id.h"

namespace CV50 {

namespace {

// Constant-initialised and never destroyed: it can be read at any point of the exit.
std::atomic<int> gRunningThreads{0};

} // namespace

TThread::TThread() : mExit(std::make_shared<std::atomic<bool>>(false)) {}

TThread::~TThread()
{
    KillThreadAndWait();
}

bool TThread::StartTask(EPriority)
{
    if (mThread.joinable()) {
        qnWriteDbg("ERROR: TThread::StartTask called while its thread is running.");
        return false;
    }
    // Counted from before the thread exists, so that a check never misses one about to start.
    gRunningThreads.fetch_add(1);
    try {
        mThread = std::thread([this, exitFlag = mExit] {
            qnSetThreadId();
            Task(exitFlag.get());
            TMutex::ReleaseAbandoned();
            gRunningThreads.fetch_sub(1);
        });
    } catch (...) {
        gRunningThreads.fetch_sub(1);
        throw;
    }
    return true;
}

void TThread::ExitRequest()
{
    mExit->store(true);
}

bool TThread::ExitRequested() const
{
    return mExit->load();
}

void TThread::KillThreadAndWait()
{
    ExitRequest();
    if (mThread.joinable())
        mThread.join();
    mExit->store(false);
}

int TThread::GetRunningCount()
{
    return gRunningThreads.load();
}

} // namespace CV50
