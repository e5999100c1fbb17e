// The OpenGL declarations the back end uses (the GL 2.1 compatibility entry points exported
// by the system's libGL, with their prototypes) and the size of the current drawable.
#pragma once
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL_video.h>

namespace CV50 {

// The pixel size of the window whose GL context is current on this thread; 0 x 0 when none.
inline void qnGLDrawableSize(unsigned& width, unsigned& height)
{
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_GL_GetDrawableSize(window, &w, &h);
    width = w > 0 ? unsigned(w) : 0;
    height = h > 0 ? unsigned(h) : 0;
}

} // namespace CV50
