// The display's window and contexts, and the frames the platform data carries through them:
// black before the first update, the game's drawing after it, no context left current, and the
// asset-loader thread's shared context. Runs on the offscreen video driver.
#include "platform/display.h"

#include "core/platform.h"
#include "core/task.h"
#include "platform/game_routines.h"
#include "platform/platform_data.h"
#include "render/renderer.h"
#include "platform_test_support.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <thread>

using namespace CV50;

class DisplayTest : public platformtest::ScratchHomeTest {
protected:
    void TearDown() override
    {
        gGameRoutines = GameRoutines();
        TDisplay::DestroyInstance();
        ScratchHomeTest::TearDown();
    }
};

namespace {

int gDisplayDraws = 0;
int gDisplayUpdates = 0;
bool gDisplayThrow = false;

// Paints the frame red, so that the game's drawing shows in the read-back.
void DisplayDrawRed()
{
    ++gDisplayDraws;
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (gDisplayThrow)
        throw std::runtime_error("draw");
}

void DisplayUpdate(float)
{
    ++gDisplayUpdates;
    if (gDisplayThrow)
        throw std::runtime_error("update");
}

class TDisplayOnceTask : public TTask {
public:
    explicit TDisplayOnceTask(int* runs) : mRuns(runs) {}
    bool DoTask() override
    {
        ++*mRuns;
        return false; // finished: the list deletes it
    }

private:
    int* mRuns;
};

} // namespace

TEST_F(DisplayTest, OpensA1024By768WindowWithAnOpenGl21Context)
{
    TDisplay* display = TDisplay::GetInstance();
    display->SetWindowTitle(str("Before"));
    ASSERT_TRUE(display->OpenWindow());
    EXPECT_TRUE(display->HasWindow());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr); // nothing is left current

    SDL_Window* window = SDL_GetWindowFromID(display->GetWindowId());
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Before");
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);

    ASSERT_TRUE(display->MakeGLContextCurrent());
    int major = 0, minor = 0;
    ASSERT_EQ(std::sscanf(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "%d.%d", &major, &minor), 2);
    EXPECT_GE(major * 10 + minor, 21);
    // A compatibility context: the fixed-function matrix stack is there.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    TDisplay::ReleaseCurrentGLContext();

    display->SetWindowTitle(str("After"));
    EXPECT_STREQ(SDL_GetWindowTitle(window), "After");
    EXPECT_TRUE(display->TakeRedrawRequest()); // a new window asks to be drawn once
    EXPECT_FALSE(display->TakeRedrawRequest());
    display->CloseWindow();
    EXPECT_FALSE(display->HasWindow());
}

TEST_F(DisplayTest, FramesAreBlackUntilTheFirstUpdateThenTheGameDraws)
{
    gDisplayDraws = gDisplayUpdates = 0;
    gDisplayThrow = false;
    gGameRoutines.drawFn = DisplayDrawRed;
    gGameRoutines.updateFn = DisplayUpdate;
    TDisplay* display = TDisplay::GetInstance();
    ASSERT_TRUE(display->OpenWindow());
    display->TakeRedrawRequest();
    TPlatformData data("fhtest", "display");
    int taskRuns = 0;
    data.GetTaskList().AdoptTask(new TDisplayOnceTask(&taskRuns));

    data.HandleFrameDraw();
    EXPECT_EQ(gDisplayDraws, 0);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(display->ReadBackBrightest(), 0);

    data.HandleFrameUpdate(1.0f / 60.0f);
    EXPECT_EQ(gDisplayUpdates, 1);
    EXPECT_EQ(taskRuns, 1);
    EXPECT_TRUE(data.GetTaskList().IsEmpty());
    EXPECT_TRUE(display->TakeRedrawRequest());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);

    data.HandleFrameDraw();
    EXPECT_EQ(gDisplayDraws, 1);
    EXPECT_EQ(display->ReadBackBrightest(), 255);

    // A callback that throws leaves no context current either.
    gDisplayThrow = true;
    EXPECT_THROW(data.HandleFrameUpdate(0.0f), std::runtime_error);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_THROW(data.HandleFrameDraw(), std::runtime_error);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    gDisplayThrow = false;
}

TEST_F(DisplayTest, TheLoaderThreadSharesObjectsWithTheWindowsContext)
{
    TDisplay* display = TDisplay::GetInstance();
    ASSERT_TRUE(display->OpenWindow());
    // The loader thread waits for the renderer's back end.
    TRenderer::GetInstance();
    bool initialised = false;
    GLuint texture = 0;
    const void* contextAfterFinalize = &texture;
    std::thread loader([&] {
        initialised = TPlatformData::InitializeLoadThread();
        if (initialised) {
            const unsigned char pixel[4] = {1, 2, 3, 4};
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            glFinish();
            TPlatformData::FinalizeLoadThread();
        }
        contextAfterFinalize = SDL_GL_GetCurrentContext();
    });
    loader.join();
    ASSERT_TRUE(initialised);
    EXPECT_EQ(contextAfterFinalize, nullptr);
    ASSERT_TRUE(display->MakeGLContextCurrent());
    EXPECT_TRUE(glIsTexture(texture));
    glDeleteTextures(1, &texture);
    TRenderer::ShutDown();
    TDisplay::ReleaseCurrentGLContext();
}

TEST_F(DisplayTest, WithoutAWindowTheLoaderThreadGetsNoContextAndDoesNotWait)
{
    TPlatform::SetConfig(str(TPlatform::kCmdLineApp), str("1"));
    bool initialised = true;
    std::thread loader([&] { initialised = TPlatformData::InitializeLoadThread(); });
    loader.join();
    EXPECT_FALSE(initialised);
    TPlatform::SetConfig(str(TPlatform::kCmdLineApp), str("0"));

    // A window that failed or has closed does not keep a waiting loader either.
    TDisplay::GetInstance()->OpenWindow();
    TDisplay::GetInstance()->CloseWindow();
    std::thread late([&] { initialised = TDisplay::GetInstance()->MakeLoaderContextCurrent(true); });
    late.join();
    EXPECT_FALSE(initialised);
}
