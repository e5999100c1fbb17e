// TGLLetterbox: the letterboxed window and the game's size, kept in atomics for every thread.
#include "render/gl/gl_letterbox.h"

#include <atomic>

namespace CV50 {

namespace {

struct TGLLetterboxState {
    std::atomic<SDL_Window*> window{nullptr};
    std::atomic<int> width{0};
    std::atomic<int> height{0};
};

TGLLetterboxState& GLLetterboxState()
{
    static TGLLetterboxState state;
    return state;
}

} // namespace

void TGLLetterbox::Set(SDL_Window* window, int gameWidth, int gameHeight)
{
    TGLLetterboxState& state = GLLetterboxState();
    // The size first: a thread that sees the window also sees its size.
    state.width = gameWidth;
    state.height = gameHeight;
    state.window = window;
}

SDL_Window* TGLLetterbox::GetWindow()
{
    return GLLetterboxState().window.load();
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
    if (window)
        SDL_GL_GetDrawableSize(window, &w, &h);
    width = w > 0 ? unsigned(w) : 0;
    height = h > 0 ? unsigned(h) : 0;
}

} // namespace CV50
