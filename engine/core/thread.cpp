// TThread over std::thread.
#include "core/thread.h"

#include "core/debug.h"
#include "core/thread_id.h"

namespace CV50 {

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
    mThread = std::thread([this, exitFlag = mExit] {
        qnSetThreadId();
        Task(exitFlag.get());
    });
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

} // namespace CV50
