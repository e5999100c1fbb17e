// The OpenGL declarations the back end uses (the GL 2.1 compatibility entry points exported
// by the system's libGL, with their prototypes) and the size of the current drawable.
#pragma once
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL_video.h>

#include "platform/display.h"

namespace CV50 {

// The pixel size the game draws at on the window whose GL context is current on this thread
// (the game's size while its picture is letterboxed); 0 x 0 when none.
inline void qnGLDrawableSize(unsigned& width, unsigned& height)
{
    TDisplay::GetDrawingSize(SDL_GL_GetCurrentWindow(), width, height);
}

} // namespace CV50
