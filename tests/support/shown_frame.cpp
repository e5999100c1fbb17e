// The shown frame: GL rows come bottom first; pictures are top first and BGRA, as GL gives them.
#include "support/shown_frame.h"

#include "platform/display.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_lock.h"

#include <SDL.h>

#include <algorithm>

namespace testsupport {

Picture ShownFrame(CV50::TDisplay& display)
{
    Picture picture;
    ReadShownFrame(display, picture);
    return picture;
}

void ReadShownFrame(CV50::TDisplay& display, Picture& frame)
{
    frame.width = frame.height = 0;
    // The loader thread uploads meanwhile: the read holds the GL lock as the program's calls do.
    CV50::THoldMutex gl(CV50::qnGLLock());
    if (!display.MakeGLContextCurrent()) {
        frame.bgra.clear();
        return;
    }
    display.ComposeFrame();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(SDL_GetWindowFromID(display.GetWindowId()), &width, &height);
    const size_t row = size_t(width) * 4;
    frame.bgra.resize(row * size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, frame.bgra.data());
    CV50::TDisplay::ReleaseCurrentGLContext();
    gl.Release();
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(frame.bgra.begin() + ptrdiff_t(size_t(y) * row),
                         frame.bgra.begin() + ptrdiff_t(size_t(y + 1) * row),
                         frame.bgra.begin() + ptrdiff_t(size_t(height - 1 - y) * row));
    for (size_t at = 3; at < frame.bgra.size(); at += 4)
        frame.bgra[at] = 255;
    frame.width = width;
    frame.height = height;
}

} // namespace testsupport
