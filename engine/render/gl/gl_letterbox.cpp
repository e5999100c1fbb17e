// TGLLetterbox: the letterboxed window, the game's size and the window's measured drawable,
// kept in atomics for every thread.
#include "render/gl/gl_letterbox.h"

#include <EGL/egl.h>
#include <GL/glx.h>

#include <atomic>

namespace CV50 {

namespace {

struct TGLLetterboxState {
    std::atomic<SDL_Window*> window{nullptr};
    std::atomic<int> width{0};
    std::atomic<int> height{0};
    std::atomic<int> drawableWidth{0};
    std::atomic<int> drawableHeight{0};
};

TGLLetterboxState& GLLetterboxState()
{
    static TGLLetterboxState state;
    return state;
}

// The size of the drawable the calling thread's context draws into, as the window system's GL
// binding reports it (GLX on X11, EGL elsewhere); false when neither has a drawable current.
bool GLLetterboxCurrentDrawableSize(int& width, int& height)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display && drawable) {
        unsigned w = 0, h = 0;
        glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
        glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
        if (w > 0 && h > 0) {
            width = int(w);
            height = int(h);
            return true;
        }
    }
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint w = 0, h = 0;
    if (surface == EGL_NO_SURFACE || !eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_WIDTH, &w) ||
        !eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_HEIGHT, &h) || w <= 0 || h <= 0)
        return false;
    width = w;
    height = h;
    return true;
}

} // namespace

void TGLLetterbox::Set(SDL_Window* window, int gameWidth, int gameHeight)
{
    TGLLetterboxState& state = GLLetterboxState();
    // The sizes first: a thread that sees the window also sees them.
    int w = 0, h = 0;
    if (window)
        SDL_GL_GetDrawableSize(window, &w, &h);
    state.drawableWidth = w;
    state.drawableHeight = h;
    state.width = gameWidth;
    state.height = gameHeight;
    state.window = window;
}

SDL_Window* TGLLetterbox::GetWindow()
{
    return GLLetterboxState().window.load();
}

void TGLLetterbox::MeasureDrawable()
{
    // A window that asked for the desktop's size may not have got it (no window manager to
    // carry the request out, or not yet): SDL then reports the desktop's size all the same,
    // while the drawable keeps the size it had.
    TGLLetterboxState& state = GLLetterboxState();
    SDL_Window* window = state.window.load();
    int width = 0, height = 0;
    if (!window || SDL_GL_GetCurrentWindow() != window || !GLLetterboxCurrentDrawableSize(width, height))
        return;
    state.drawableWidth = width;
    state.drawableHeight = height;
}

void TGLLetterbox::GetDrawableSize(SDL_Window* window, int& width, int& height)
{
    const TGLLetterboxState& state = GLLetterboxState();
    width = height = 0;
    if (window && state.window.load() == window) {
        width = state.drawableWidth.load();
        height = state.drawableHeight.load();
    } else if (window) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
}

void TGLLetterbox::GetDrawingSize(SDL_Window* window, unsigned& width, unsigned& height)
{
    const TGLLetterboxState& state = GLLetterboxState();
    if (window && state.window.load() == window) {
        width = unsigned(state.width.load());
        height = unsigned(state.height.load());
        return;
    }
    int w = 0, h = 0;
    GetDrawableSize(window, w, h);
    width = w > 0 ? unsigned(w) : 0;
    height = h > 0 ? unsigned(h) : 0;
}

} // namespace CV50
