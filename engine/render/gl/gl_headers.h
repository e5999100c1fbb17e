// The OpenGL declarations the back end uses (the GL 2.1 compatibility entry points exported
// by the system's libGL, with their prototypes), the size and row order of what the calling
// thread draws into (the window or a texture target).
#pragma once
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL_video.h>

#include "render/gl/gl_letterbox.h"

namespace CV50 {

// The texture the calling thread draws into (kept by its frame buffer, render/gl/frame_buffer.h):
// its allocated size while one is attached. Texture rows count from the top in GL's own row
// order, so drawing into a texture needs no flip, unlike drawing into the window.
struct TGLTextureTarget {
    bool active = false;
    unsigned width = 0, height = 0;
};

inline TGLTextureTarget& qnGLTextureTarget()
{
    static thread_local TGLTextureTarget target;
    return target;
}

// The pixel size of what the calling thread draws into: its texture target, else the size the
// game draws at on the window whose GL context is current on this thread (the game's size while
// its picture is letterboxed); 0 x 0 when none.
inline void qnGLDrawableSize(unsigned& width, unsigned& height)
{
    if (const TGLTextureTarget& target = qnGLTextureTarget(); target.active) {
        width = target.width;
        height = target.height;
        return;
    }
    TGLLetterbox::GetDrawingSize(SDL_GL_GetCurrentWindow(), width, height);
}

// The GL row (counted from the bottom, as GL counts) of the lowest of `rows` rows that start at
// the engine's row `top` (counted from the top) of a target `targetHeight` rows high.
inline long long qnGLBottomRow(long long top, long long rows, unsigned targetHeight)
{
    return qnGLTextureTarget().active ? top : (long long)targetHeight - top - rows;
}

// Replaces the current GL matrix with the target's orientation: the identity on the window, a
// vertical mirror in a texture (whose rows run the other way). Projections multiply onto it.
inline void qnGLLoadTargetOrientation()
{
    glLoadIdentity();
    if (qnGLTextureTarget().active)
        glScalef(1, -1, 1);
}

// Draws in window pixels with GL's bottom-left origin: pushes both matrices and sets the
// projection and the viewport to width x height. qnGLPopPixelSpace restores the matrices (the
// caller restores its viewport).
inline void qnGLPushPixelSpace(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
}

inline void qnGLPopPixelSpace()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace CV50
