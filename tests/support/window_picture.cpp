// Reading the composed frame back from the window's back buffer.
#include "support/window_picture.h"

#include "platform/display.h"
#include "render/gl/gl_headers.h"

#include <SDL.h>

namespace testsupport {

// Has the display compose its frame into the window, reads the back buffer as RGBA and converts it
// to a top-first BGRA picture. The context is current only for the composing and reading; the
// conversion works on the copy in memory.
Picture ReadShownFrame(CV50::TDisplay& display)
{
    Picture picture;
    if (!display.MakeGLContextCurrent())
        return picture;
    display.ComposeFrame();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(SDL_GetWindowFromID(display.GetWindowId()), &width, &height);
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    CV50::TDisplay::ReleaseCurrentGLContext();
    picture.width = width;
    picture.height = height;
    picture.bgra.resize(rgba.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Row 0 of the picture comes from GL's last row, and red and blue change places.
            const unsigned char* from = &rgba[(size_t(height - 1 - y) * width + x) * 4];
            unsigned char* to = &picture.bgra[(size_t(y) * width + x) * 4];
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            // The window shows no transparency, so its alpha is set to opaque.
            to[3] = 255;
        }
    return picture;
}

} // namespace testsupport
