// The GL lock's checks and the fences waited for without it.
#include "render/gl/gl_lock.h"

#include "core/debug.h"
#include "render/gl/gl_headers.h"

#include <memory>

namespace CV50 {

void qnGLCheckLockHeld(const char* call)
{
    const TMutex* lock = qnGLLock();
    if (lock && !lock->IsHeldByCaller())
        qnProgrammingError(str::getFormatted("%s called without the GL lock.", call));
}

namespace {

class TGLFence {
public:
    TGLFence();
    ~TGLFence();
    TGLFence(const TGLFence&) = delete;
    TGLFence& operator=(const TGLFence&) = delete;

    void Wait();

private:
    GLsync mSync = nullptr;
};

TGLFence::TGLFence()
{
    THoldMutex gl(qnGLLock());
    mSync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Flushed here, the fence needs no GL work of the wait.
    glFlush();
    if (!mSync)
        glFinish();
}

TGLFence::~TGLFence()
{
    if (!mSync)
        return;
    THoldMutex gl(qnGLLock());
    glDeleteSync(mSync);
}

void TGLFence::Wait()
{
    if (!mSync)
        return;
    // The one GL call made without the lock: it waits for the flushed fence alone.
    GLenum waited = GL_TIMEOUT_EXPIRED;
    while (waited == GL_TIMEOUT_EXPIRED)
        waited = glClientWaitSync(mSync, 0, 100000000u);
}

} // namespace

std::function<void()> qnGLSetFence()
{
    auto fence = std::make_shared<TGLFence>();
    return [fence] { fence->Wait(); };
}

void qnGLFinishOutsideLock()
{
    TGLFence().Wait();
}

} // namespace CV50
