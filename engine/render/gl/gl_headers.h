// The OpenGL declarations the back end uses (the GL 2.1 compatibility entry points exported
// by the system's libGL, with their prototypes), the size and row order of what the calling
// thread draws into (the window or a texture target). In the engine's debug builds
// (FRYHAVEN_GL_LOCK_CHECKS) every GL entry point the engine calls goes through a check that the
// calling thread holds the GL lock (render/gl/gl_lock.h); glClientWaitSync alone is called
// without it, by the fence's wait. A test holds the engine's sources to this list.
#pragma once
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL_video.h>

#include "render/gl/gl_letterbox.h"

namespace CV50 {
// Reports a GL call made by a thread that does not hold the GL lock (a programming error).
void qnGLCheckLockHeld(const char* call);
} // namespace CV50

#if defined(FRYHAVEN_GL_LOCK_CHECKS)
#define glActiveTexture(...) (::CV50::qnGLCheckLockHeld("glActiveTexture"), glActiveTexture(__VA_ARGS__))
#define glAlphaFunc(...) (::CV50::qnGLCheckLockHeld("glAlphaFunc"), glAlphaFunc(__VA_ARGS__))
#define glBegin(...) (::CV50::qnGLCheckLockHeld("glBegin"), glBegin(__VA_ARGS__))
#define glBindFramebuffer(...) (::CV50::qnGLCheckLockHeld("glBindFramebuffer"), glBindFramebuffer(__VA_ARGS__))
#define glBindFramebufferEXT(...) (::CV50::qnGLCheckLockHeld("glBindFramebufferEXT"), glBindFramebufferEXT(__VA_ARGS__))
#define glBindTexture(...) (::CV50::qnGLCheckLockHeld("glBindTexture"), glBindTexture(__VA_ARGS__))
#define glBlendFunc(...) (::CV50::qnGLCheckLockHeld("glBlendFunc"), glBlendFunc(__VA_ARGS__))
#define glBlendFuncSeparate(...) (::CV50::qnGLCheckLockHeld("glBlendFuncSeparate"), glBlendFuncSeparate(__VA_ARGS__))
#define glBlitFramebuffer(...) (::CV50::qnGLCheckLockHeld("glBlitFramebuffer"), glBlitFramebuffer(__VA_ARGS__))
#define glCheckFramebufferStatusEXT(...) (::CV50::qnGLCheckLockHeld("glCheckFramebufferStatusEXT"), glCheckFramebufferStatusEXT(__VA_ARGS__))
#define glClear(...) (::CV50::qnGLCheckLockHeld("glClear"), glClear(__VA_ARGS__))
#define glClearColor(...) (::CV50::qnGLCheckLockHeld("glClearColor"), glClearColor(__VA_ARGS__))
#define glColor4f(...) (::CV50::qnGLCheckLockHeld("glColor4f"), glColor4f(__VA_ARGS__))
#define glColor4fv(...) (::CV50::qnGLCheckLockHeld("glColor4fv"), glColor4fv(__VA_ARGS__))
#define glColorMask(...) (::CV50::qnGLCheckLockHeld("glColorMask"), glColorMask(__VA_ARGS__))
#define glColorPointer(...) (::CV50::qnGLCheckLockHeld("glColorPointer"), glColorPointer(__VA_ARGS__))
#define glCullFace(...) (::CV50::qnGLCheckLockHeld("glCullFace"), glCullFace(__VA_ARGS__))
#define glDeleteFramebuffers(...) (::CV50::qnGLCheckLockHeld("glDeleteFramebuffers"), glDeleteFramebuffers(__VA_ARGS__))
#define glDeleteFramebuffersEXT(...) (::CV50::qnGLCheckLockHeld("glDeleteFramebuffersEXT"), glDeleteFramebuffersEXT(__VA_ARGS__))
#define glDeleteSync(...) (::CV50::qnGLCheckLockHeld("glDeleteSync"), glDeleteSync(__VA_ARGS__))
#define glDeleteTextures(...) (::CV50::qnGLCheckLockHeld("glDeleteTextures"), glDeleteTextures(__VA_ARGS__))
#define glDepthMask(...) (::CV50::qnGLCheckLockHeld("glDepthMask"), glDepthMask(__VA_ARGS__))
#define glDisable(...) (::CV50::qnGLCheckLockHeld("glDisable"), glDisable(__VA_ARGS__))
#define glDisableClientState(...) (::CV50::qnGLCheckLockHeld("glDisableClientState"), glDisableClientState(__VA_ARGS__))
#define glDrawArrays(...) (::CV50::qnGLCheckLockHeld("glDrawArrays"), glDrawArrays(__VA_ARGS__))
#define glDrawElements(...) (::CV50::qnGLCheckLockHeld("glDrawElements"), glDrawElements(__VA_ARGS__))
#define glDrawPixels(...) (::CV50::qnGLCheckLockHeld("glDrawPixels"), glDrawPixels(__VA_ARGS__))
#define glEnable(...) (::CV50::qnGLCheckLockHeld("glEnable"), glEnable(__VA_ARGS__))
#define glEnableClientState(...) (::CV50::qnGLCheckLockHeld("glEnableClientState"), glEnableClientState(__VA_ARGS__))
#define glEnd(...) (::CV50::qnGLCheckLockHeld("glEnd"), glEnd(__VA_ARGS__))
#define glFenceSync(...) (::CV50::qnGLCheckLockHeld("glFenceSync"), glFenceSync(__VA_ARGS__))
#define glFinish(...) (::CV50::qnGLCheckLockHeld("glFinish"), glFinish(__VA_ARGS__))
#define glFlush(...) (::CV50::qnGLCheckLockHeld("glFlush"), glFlush(__VA_ARGS__))
#define glFramebufferTexture2D(...) (::CV50::qnGLCheckLockHeld("glFramebufferTexture2D"), glFramebufferTexture2D(__VA_ARGS__))
#define glFramebufferTexture2DEXT(...) (::CV50::qnGLCheckLockHeld("glFramebufferTexture2DEXT"), glFramebufferTexture2DEXT(__VA_ARGS__))
#define glFrontFace(...) (::CV50::qnGLCheckLockHeld("glFrontFace"), glFrontFace(__VA_ARGS__))
#define glGenFramebuffers(...) (::CV50::qnGLCheckLockHeld("glGenFramebuffers"), glGenFramebuffers(__VA_ARGS__))
#define glGenFramebuffersEXT(...) (::CV50::qnGLCheckLockHeld("glGenFramebuffersEXT"), glGenFramebuffersEXT(__VA_ARGS__))
#define glGenTextures(...) (::CV50::qnGLCheckLockHeld("glGenTextures"), glGenTextures(__VA_ARGS__))
#define glGenerateMipmap(...) (::CV50::qnGLCheckLockHeld("glGenerateMipmap"), glGenerateMipmap(__VA_ARGS__))
#define glGetBooleanv(...) (::CV50::qnGLCheckLockHeld("glGetBooleanv"), glGetBooleanv(__VA_ARGS__))
#define glGetError(...) (::CV50::qnGLCheckLockHeld("glGetError"), glGetError(__VA_ARGS__))
#define glGetFloatv(...) (::CV50::qnGLCheckLockHeld("glGetFloatv"), glGetFloatv(__VA_ARGS__))
#define glGetIntegerv(...) (::CV50::qnGLCheckLockHeld("glGetIntegerv"), glGetIntegerv(__VA_ARGS__))
#define glGetTexImage(...) (::CV50::qnGLCheckLockHeld("glGetTexImage"), glGetTexImage(__VA_ARGS__))
#define glHint(...) (::CV50::qnGLCheckLockHeld("glHint"), glHint(__VA_ARGS__))
#define glIsEnabled(...) (::CV50::qnGLCheckLockHeld("glIsEnabled"), glIsEnabled(__VA_ARGS__))
#define glLightModelfv(...) (::CV50::qnGLCheckLockHeld("glLightModelfv"), glLightModelfv(__VA_ARGS__))
#define glLightf(...) (::CV50::qnGLCheckLockHeld("glLightf"), glLightf(__VA_ARGS__))
#define glLightfv(...) (::CV50::qnGLCheckLockHeld("glLightfv"), glLightfv(__VA_ARGS__))
#define glLoadIdentity(...) (::CV50::qnGLCheckLockHeld("glLoadIdentity"), glLoadIdentity(__VA_ARGS__))
#define glLoadMatrixf(...) (::CV50::qnGLCheckLockHeld("glLoadMatrixf"), glLoadMatrixf(__VA_ARGS__))
#define glMaterialf(...) (::CV50::qnGLCheckLockHeld("glMaterialf"), glMaterialf(__VA_ARGS__))
#define glMaterialfv(...) (::CV50::qnGLCheckLockHeld("glMaterialfv"), glMaterialfv(__VA_ARGS__))
#define glMatrixMode(...) (::CV50::qnGLCheckLockHeld("glMatrixMode"), glMatrixMode(__VA_ARGS__))
#define glMultMatrixf(...) (::CV50::qnGLCheckLockHeld("glMultMatrixf"), glMultMatrixf(__VA_ARGS__))
#define glNormalPointer(...) (::CV50::qnGLCheckLockHeld("glNormalPointer"), glNormalPointer(__VA_ARGS__))
#define glOrtho(...) (::CV50::qnGLCheckLockHeld("glOrtho"), glOrtho(__VA_ARGS__))
#define glPixelStorei(...) (::CV50::qnGLCheckLockHeld("glPixelStorei"), glPixelStorei(__VA_ARGS__))
#define glPixelZoom(...) (::CV50::qnGLCheckLockHeld("glPixelZoom"), glPixelZoom(__VA_ARGS__))
#define glPopAttrib(...) (::CV50::qnGLCheckLockHeld("glPopAttrib"), glPopAttrib(__VA_ARGS__))
#define glPopMatrix(...) (::CV50::qnGLCheckLockHeld("glPopMatrix"), glPopMatrix(__VA_ARGS__))
#define glPushAttrib(...) (::CV50::qnGLCheckLockHeld("glPushAttrib"), glPushAttrib(__VA_ARGS__))
#define glPushMatrix(...) (::CV50::qnGLCheckLockHeld("glPushMatrix"), glPushMatrix(__VA_ARGS__))
#define glReadBuffer(...) (::CV50::qnGLCheckLockHeld("glReadBuffer"), glReadBuffer(__VA_ARGS__))
#define glReadPixels(...) (::CV50::qnGLCheckLockHeld("glReadPixels"), glReadPixels(__VA_ARGS__))
#define glRectd(...) (::CV50::qnGLCheckLockHeld("glRectd"), glRectd(__VA_ARGS__))
#define glScalef(...) (::CV50::qnGLCheckLockHeld("glScalef"), glScalef(__VA_ARGS__))
#define glScissor(...) (::CV50::qnGLCheckLockHeld("glScissor"), glScissor(__VA_ARGS__))
#define glShadeModel(...) (::CV50::qnGLCheckLockHeld("glShadeModel"), glShadeModel(__VA_ARGS__))
#define glTexCoord2f(...) (::CV50::qnGLCheckLockHeld("glTexCoord2f"), glTexCoord2f(__VA_ARGS__))
#define glTexCoordPointer(...) (::CV50::qnGLCheckLockHeld("glTexCoordPointer"), glTexCoordPointer(__VA_ARGS__))
#define glTexEnvi(...) (::CV50::qnGLCheckLockHeld("glTexEnvi"), glTexEnvi(__VA_ARGS__))
#define glTexImage2D(...) (::CV50::qnGLCheckLockHeld("glTexImage2D"), glTexImage2D(__VA_ARGS__))
#define glTexParameteri(...) (::CV50::qnGLCheckLockHeld("glTexParameteri"), glTexParameteri(__VA_ARGS__))
#define glTexSubImage2D(...) (::CV50::qnGLCheckLockHeld("glTexSubImage2D"), glTexSubImage2D(__VA_ARGS__))
#define glVertex2f(...) (::CV50::qnGLCheckLockHeld("glVertex2f"), glVertex2f(__VA_ARGS__))
#define glVertexPointer(...) (::CV50::qnGLCheckLockHeld("glVertexPointer"), glVertexPointer(__VA_ARGS__))
#define glViewport(...) (::CV50::qnGLCheckLockHeld("glViewport"), glViewport(__VA_ARGS__))
#define glWindowPos2i(...) (::CV50::qnGLCheckLockHeld("glWindowPos2i"), glWindowPos2i(__VA_ARGS__))
#endif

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
