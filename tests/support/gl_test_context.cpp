// The headless GL test context.
#include "support/gl_test_context.h"

#include <SDL2/SDL.h>
#include <GL/gl.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>

#include "render/surface_texture.h"

namespace {

// Opens a hidden SDL window with an OpenGL context, and lets pixel tests clear it, read it back
// and compare colours. The constructor stops at the first step that fails (video, window, context)
// and leaves the reason in mError, which the fixture's SetUp turns into a test failure. Reading
// back turns GL's bottom-first rows into top-first ones, so it relies on the drawable being as
// high as the window that was asked for. The callback here runs over the loaded libraries once the
// context exists, when the driver has been loaded too.
int GLTestPinLibrary(dl_phdr_info* info, size_t, void*)
{
    // The main program is reported with an empty name and needs no pinning.
    if (info->dlpi_name && info->dlpi_name[0]) {
        // RTLD_NOLOAD finds only what is loaded already, and RTLD_NODELETE marks it to stay
        // mapped. The mark outlives the handle, so the handle can be closed at once.
        if (void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
    }
    // Any other value would end the walk at this library.
    return 0;
}

} // namespace

TGLTestContext::TGLTestContext(int width, int height) : mWidth(width), mHeight(height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        mError = std::string("SDL video: ") + SDL_GetError() +
                 " (set SDL_VIDEODRIVER=offscreen or run under xvfb-run -a)";
        return;
    }
    // One extra hold on the GL library for the whole process, see the destructor.
    static const bool glLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLibraryHeld;
    // The attributes must be set before the window is made, because SDL chooses the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    mWindow = SDL_CreateWindow("gl test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!mWindow) {
        mError = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext) {
        mError = std::string("GL context: ") + SDL_GetError();
        return;
    }
    // The GL driver keeps allocations for its whole life in its own globals. SDL unloads it at
    // teardown, which hides those pointers from the leak checker of sanitizer builds; keeping
    // every loaded library mapped keeps them reachable.
    dl_iterate_phdr(GLTestPinLibrary, nullptr);
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(mWindow, &drawableWidth, &drawableHeight);
    // ReadPixel and ReadAll count rows from mHeight, so another drawable size would make them read
    // the wrong rows.
    if (drawableWidth != width || drawableHeight != height)
        mError = "drawable size differs from the window size";
    GLint alphaBits = 0;
    // The sizes asked for above are only requests; without stored alpha, GL reads back full alpha
    // whatever was drawn.
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    if (alphaBits < 8)
        mError = "no 8-bit alpha channel in the default frame buffer";
}

TGLTestContext::~TGLTestContext()
{
    if (mContext) {
        // The context is released and deleted before the window it draws to.
        SDL_GL_MakeCurrent(mWindow, nullptr);
        SDL_GL_DeleteContext(mContext);
    }
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    // The video subsystem (and with it the GL driver) stays for the rest of the process:
    // unloading the driver would hide the memory its globals still hold from the leak check.
}

CV50::TColor32 TGLTestContext::ReadPixel(int x, int y) const
{
    CV50::TColor32 pixel;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // In a context 64 high, y = 0 reads GL row 63 and y = 63 reads row 0. BGRA with the reversed
    // packed type gives one 0xAARRGGBB word, the layout of TColor32.
    glReadPixels(x, mHeight - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel.value);
    return pixel;
}

std::vector<CV50::TColor32> TGLTestContext::ReadAll() const
{
    std::vector<CV50::TColor32> pixels(size_t(mWidth) * size_t(mHeight));
    // One read per row puts each row at its top-first place without a second pass to flip the
    // picture.
    for (int y = 0; y < mHeight; ++y)
        glReadPixels(0, mHeight - 1 - y, mWidth, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     &pixels[size_t(y) * size_t(mWidth)]);
    return pixels;
}

void TGLTestContext::Clear(CV50::TColor32 color) const
{
    // glClear obeys the scissor box and the write masks, so those a test left behind would keep
    // part of the old picture or depth.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(color.Red() / 255.0f, color.Green() / 255.0f, color.Blue() / 255.0f, color.Alpha() / 255.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLTestBase::SetUp()
{
    mGL = std::make_unique<TGLTestContext>(kGLTestSize, kGLTestSize);
    ASSERT_EQ(mGL->Error(), "");
}

std::shared_ptr<CV50::TTexture> GLTestTexture(unsigned width, unsigned height, bool slow,
                                              std::vector<CV50::TColor32> pixels)
{
    using CV50::TTexture;
    std::shared_ptr<CV50::TSurfaceTexture> texture = CV50::TSurfaceTexture::Create(
        width, height, true, slow ? TTexture::kTypeSlow : TTexture::kTypePlain, true, false);
    // A pixel count other than width times height, as with an empty list, skips the fill.
    if (texture && pixels.size() == size_t(width) * height)
        texture->GetData()->FillSurface(width, height, pixels.data());
    return texture;
}

std::string GLTestHex(CV50::TColor32 color)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%08X", unsigned(color.value));
    return text;
}

::testing::AssertionResult GLTestNear(CV50::TColor32 actual, CV50::TColor32 expected, int tolerance)
{
    // Alpha, red, green and blue are compared one by one as signed numbers: 0x80 against 0x82
    // passes with tolerance 2 and fails with 1.
    const int shifts[] = {24, 16, 8, 0};
    for (int shift : shifts) {
        const int a = int(actual.value >> shift & 0xFF), e = int(expected.value >> shift & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << GLTestHex(actual) << " is not within " << tolerance << " of " << GLTestHex(expected);
    }
    return ::testing::AssertionSuccess();
}
