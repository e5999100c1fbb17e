// TGLLetterbox: the window whose game picture is letterboxed, the game's size on it and the size
// of the drawable that window really has. The display sets and measures it; GL drawing on any
// thread reads it to learn the size it draws at.
#pragma once

#include <SDL2/SDL_video.h>

namespace CV50 {

class TGLLetterbox {
public:
    // The letterboxed window (null for none) and the size the game draws at on it. Its drawable
    // counts as SDL reports it until measured.
    static void Set(SDL_Window* window, int gameWidth, int gameHeight);
    static SDL_Window* GetWindow();
    // With the letterboxed window's context current on the calling thread: measures the drawable
    // that context draws into (nothing to do for another window).
    static void MeasureDrawable();
    // The window's drawable size: as last measured for the letterboxed window, else as SDL
    // reports it (0 x 0 without a window). Any thread.
    static void GetDrawableSize(SDL_Window* window, int& width, int& height);
    // The size the game draws at on the given window: the game's size for the letterboxed
    // window, else the window's drawable size. Any thread.
    static void GetDrawingSize(SDL_Window* window, unsigned& width, unsigned& height);
};

} // namespace CV50
