// A second GL context for the loader thread: a hidden 1 x 1 window whose context shares
// textures with the context current when it is made (which stays current), and the loader
// thread context that uses it.
#pragma once
#include "render/loader.h"

#include <string>

struct SDL_Window;

class TGLSharedContext {
public:
    TGLSharedContext();
    ~TGLSharedContext();
    TGLSharedContext(const TGLSharedContext&) = delete;
    TGLSharedContext& operator=(const TGLSharedContext&) = delete;

    // Empty when the context was made; otherwise why not.
    const std::string& Error() const { return mError; }

    // Current on the loader thread while it runs, fenced as the program's (qnGLSetFence) so that
    // the main context sees complete uploads. The loader must end before this object does.
    CV50::TLoader::TThreadContext LoaderThreadContext();

private:
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    std::string mError;
};
