// TGLLetterbox: the window whose game picture is letterboxed and the game's size on it. The
// display sets it; GL drawing on any thread reads it to learn the size it draws at.
#pragma once

#include <SDL2/SDL_video.h>

namespace CV50 {

class TGLLetterbox {
public:
    // The letterboxed window (null for none) and the size the game draws at on it.
    static void Set(SDL_Window* window, int gameWidth, int gameHeight);
    static SDL_Window* GetWindow();
    // The size the game draws at on the given window: the game's size for the letterboxed
    // window, else the window's drawable size (0 x 0 without a window). Any thread.
    static void GetDrawingSize(SDL_Window* window, unsigned& width, unsigned& height);
};

} // namespace CV50
