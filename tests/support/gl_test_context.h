// A headless OpenGL 2.1 compatibility context for pixel tests: a hidden SDL window (the
// "offscreen" video driver through EGL on Mesa llvmpipe, as CTest sets it; run the program by
// hand with SDL_VIDEODRIVER=offscreen or under xvfb-run -a) with read-back helpers that use
// the engine's top-left origin and TColor32 words.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/color.h"

namespace CV50 {
class TTexture;
}

struct SDL_Window;

class TGLTestContext {
public:
    TGLTestContext(int width, int height);
    ~TGLTestContext();
    TGLTestContext(const TGLTestContext&) = delete;
    TGLTestContext& operator=(const TGLTestContext&) = delete;

    // Empty when the context is current; otherwise why it could not be made.
    const std::string& Error() const { return mError; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // The pixel at (x, y) counted from the top left of the drawable.
    CV50::TColor32 ReadPixel(int x, int y) const;
    // Every pixel, rows from the top.
    std::vector<CV50::TColor32> ReadAll() const;
    // Clears colour (to the given word), depth and the scissor/mask state a test may have left.
    void Clear(CV50::TColor32 color) const;

private:
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    int mWidth, mHeight;
    std::string mError;
};

// Fixture base: a 64 x 64 context per test, failing the test when none can be made.
class GLTestBase : public ::testing::Test {
public:
    static constexpr int kGLTestSize = 64;

protected:
    void SetUp() override;
    void TearDown() override { mGL.reset(); }
    TGLTestContext& GL() { return *mGL; }

    std::unique_ptr<TGLTestContext> mGL;
};

// A private surface texture (slow: memory only) holding the pixels (rows of width).
std::shared_ptr<CV50::TTexture> GLTestTexture(unsigned width, unsigned height, bool slow,
                                              std::vector<CV50::TColor32> pixels);

// "#AARRGGBB" for readable pixel mismatches.
std::string GLTestHex(CV50::TColor32 color);

// Channels equal within tolerance (GL rounding of blended values).
::testing::AssertionResult GLTestNear(CV50::TColor32 actual, CV50::TColor32 expected, int tolerance);
