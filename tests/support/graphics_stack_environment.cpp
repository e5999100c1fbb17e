// Keeps SDL's video system and the OpenGL driver loaded for the whole test run. The Mesa
// driver is unloaded whenever the last GL window closes (the display's tests open and close
// the game window again and again); memory it keeps for itself would then be reported as
// leaked by the sanitizer build, under no library name a suppression could match. Loaded once
// here, it stays until the process ends, as in the game.
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class TGraphicsStackEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            SDL_GL_LoadLibrary(nullptr);
    }
};

[[maybe_unused]] ::testing::Environment* const kGraphicsStackEnvironment =
    ::testing::AddGlobalTestEnvironment(new TGraphicsStackEnvironment);

} // namespace
