// The loader thread's GL context shared with the main one.
#include "support/gl_shared_context.h"

#include "render/gl/gl_renderer_impl.h"
#include "render/gl/gl_lock.h"

#include <SDL2/SDL.h>

TGLSharedContext::TGLSharedContext()
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context) {
        mError = "no current GL context to share with";
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    mWindow = SDL_CreateWindow("loader", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    mContext = mWindow ? SDL_GL_CreateContext(mWindow) : nullptr;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!mContext)
        mError = std::string("shared GL context: ") + SDL_GetError();
    // Making the new context current the creation did; the main thread keeps its own.
    if (SDL_GL_MakeCurrent(window, context) != 0 && mError.empty())
        mError = std::string("main GL context: ") + SDL_GetError();
}

TGLSharedContext::~TGLSharedContext()
{
    if (mContext)
        SDL_GL_DeleteContext(mContext);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
}

CV50::TLoader::TThreadContext TGLSharedContext::LoaderThreadContext()
{
    // As the platform's: each GL call holds the renderer lock, the GL lock.
    return {[this](const std::atomic<bool>*) {
                CV50::THoldMutex gl(CV50::qnGLLock());
                return SDL_GL_MakeCurrent(mWindow, mContext) == 0;
            },
            [this] {
                CV50::TRendererImpl::DestroyFrameBuffer();
                CV50::THoldMutex gl(CV50::qnGLLock());
                SDL_GL_MakeCurrent(mWindow, nullptr);
                SDL_TLSCleanup();
            },
            CV50::qnGLSetFence};
}
