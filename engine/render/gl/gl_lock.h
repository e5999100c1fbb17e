// The GL lock: the renderer lock (TRendererData::mLock, recursive) stands for it. Mesa's software
// rasteriser walks another context's list of textures in use without a lock of its own, so a
// texture upload on the loader thread while the main thread draws corrupts the heap: no two
// threads may be inside GL at once. Frames and render-target passes hold the renderer lock
// already; every other GL call, on any thread, holds it for that call or short section alone:
// texture creation, upload, read-back and deletion, the renderer's state outside a pass, frame
// buffers, the loader's fence and context switches, the display's contexts, compose, fade and
// swap, and frame capture. Never around decoding, sleeping or waiting for the rasteriser to
// finish its work (qnGLSetFence waits without it, for the loader's uploads and for the window's
// frame before its swap): a frame waits at most for one GL section of the loader thread (a run
// of pictures decoded beforehand, made and filled within a budget of a few milliseconds, or one
// atlas member's copy into its backing texture). The lock goes to the threads in the order they
// asked for it (TMutex), so the loader gets its turn between two sections of a main thread that
// draws frame after frame, and uploads in it what it decoded meanwhile.
// Debug builds of the engine check at each GL call that the calling thread holds the lock
// (render/gl/gl_headers.h), and the program checks at each frame boundary that the main thread
// holds none.
//
// Lock order: the loader's load lock, then an atlas's build lock, then the GL lock; the main
// thread takes its other locks (the asset registry, the loader's queue) inside it. The loader
// thread takes only its queue lock while it holds the GL lock, and every wait for the loader gives
// the GL lock up (TLoader's WaitFor and Stop), so the main thread may hold it across a frame.
#pragma once
#include "core/mutex.h"
#include "render/renderer.h"

#include <functional>

namespace CV50 {

// The renderer lock while a renderer exists, else null: without a renderer the loader thread
// uploads nothing.
inline TMutex* qnGLLock()
{
    return TRendererData::mRendererData ? &TRendererData::mRendererData->mLock : nullptr;
}

// Sets a fence after the GL work the calling thread's context has issued so far (uploads, a
// frame) and returns the wait for it, which returns once that work is complete: the fence is
// set and flushed under the GL lock and waited for without it. The software rasteriser's fence
// can stand behind a whole frame of another context, whose thread must not wait for the lock
// meanwhile. A context without sync objects finishes its work under the lock here. The wait and
// the fence's deletion (with the last copy of the wait) belong to the calling thread, which
// holds no GL lock then.
std::function<void()> qnGLSetFence();
// Sets a fence and waits for it at once.
void qnGLFinishOutsideLock();

} // namespace CV50
