// The test run's graphics and sound set-up: headless drivers (offscreen video, null sound)
// unless the caller chose others, and SDL's video system with the OpenGL driver loaded for the
// whole run. The Mesa driver is unloaded whenever the last GL window closes; memory it keeps
// for itself would then be reported as leaked by the sanitizer build, under no library name a
// suppression could match. Loaded once here, it stays until the process ends, as in the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class TGraphicsStackEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            SDL_GL_LoadLibrary(nullptr);
    }
};

[[maybe_unused]] ::testing::Environment* const kGraphicsStackEnvironment =
    ::testing::AddGlobalTestEnvironment(new TGraphicsStackEnvironment);

} // namespace
