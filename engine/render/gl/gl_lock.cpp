// The GL lock's checks and the fence of an upload.
#include "render/gl/gl_lock.h"

#include "core/debug.h"
#include "render/gl/gl_headers.h"

namespace CV50 {

void qnGLCheckLockHeld(const char* call)
{
    const TMutex* lock = qnGLLock();
    if (lock && !lock->IsHeldByCaller())
        qnProgrammingError(str::getFormatted("%s called without the GL lock.", call));
}

void qnGLFinishOutsideLock()
{
    GLsync fence = nullptr;
    {
        THoldMutex gl(qnGLLock());
        fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Flushed here, the fence needs no GL work of the wait below.
        glFlush();
        if (!fence) {
            // A context without sync objects finishes under the lock.
            glFinish();
            return;
        }
    }
    // The one GL call made without the lock: it waits for the flushed fence alone.
    GLenum waited = GL_TIMEOUT_EXPIRED;
    while (waited == GL_TIMEOUT_EXPIRED)
        waited = glClientWaitSync(fence, 0, 100000000u);
    THoldMutex gl(qnGLLock());
    glDeleteSync(fence);
}

} // namespace CV50
