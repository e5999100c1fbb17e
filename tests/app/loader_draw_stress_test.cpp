// The asset loader uploads pictures in its own GL context while the main thread draws: with the
// services, the window and the loader's shared context as the program sets them up, the loader
// keeps uploading while every frame draws 48 distinct textures into a render target and into
// the window and presents, and, as the game does, each frame waits inside itself for pictures it
// has just asked for (a sprite's first draw, LoadNow). Between frames the main thread holds no
// GL lock, and in every stretch of frames the loader also finishes pictures that no frame waited
// for. On Mesa's software rasteriser two threads inside GL at once corrupt the heap once a frame
// uses more than 32 textures; CTest runs this suite with MALLOC_PERTURB_ so that a corrupted heap
// shows at once, once with the rasteriser on the main thread and once with its own threads.
#include "app/bootstrapper.h"
#include "assets/asset_manager.h"
#include "platform/display.h"
#include "platform/platform_test_support.h"
#include "render/draw_spec.h"
#include "render/gl/gl_lock.h"
#include "render/loader.h"
#include "render/render_test_support.h"
#include "render/renderer.h"
#include "render/surface_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace CV50;

namespace {

// Drawn each pass of every frame, on a grid of 8 columns: distinct textures, kept.
constexpr int kDrawn = 48;
constexpr int kColumns = 8;
constexpr int kSide = 64;
// Pictures the loader keeps uploading meanwhile: as many queued at the start of each frame,
// each let go once loaded; a picture comes round again once its texture has gone, so it is
// decoded and uploaded anew.
constexpr int kUploads = 64;
constexpr int kUploadSide = 64;
constexpr int kQueued = 48;
// Pictures a frame asks for and waits for at once, two a frame, let go after the frame.
constexpr int kWaited = 8;
constexpr int kFrames = 120;
// The loader finishes a queued picture in every stretch of this many frames.
constexpr int kStretch = 20;
constexpr int kWidth = 1024, kHeight = 768;

TColor32 StressColor(int picture)
{
    return TColor32(uint8_t(picture * 2), uint8_t(255 - picture * 2), uint8_t(picture * 37), 255);
}

class LoaderDrawStressTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        ScratchHomeTest::SetUp();
        for (int i = 0; i < kDrawn; ++i)
            mPictures.Png(File("d", i), kSide, kSide,
                          rendertest::MakePixels(kSide, kSide, [i](int, int) { return StressColor(i); }));
        for (int i = 0; i < kUploads; ++i)
            mPictures.Png(File("u", i), kUploadSide, kUploadSide,
                          rendertest::MakePixels(kUploadSide, kUploadSide, [i](int x, int y) {
                              return TColor32(uint8_t(x), uint8_t(y), uint8_t(i), 255);
                          }));
        for (int i = 0; i < kWaited; ++i)
            mPictures.Png(File("w", i), kUploadSide, kUploadSide,
                          rendertest::MakePixels(kUploadSide, kUploadSide, [i](int x, int y) {
                              return TColor32(uint8_t(y), uint8_t(i * 30), uint8_t(x), 255);
                          }));
        mBoot.AssembleServices();
        mDisplay = TDisplay::GetInstance();
        ASSERT_TRUE(mDisplay->OpenWindow());
        ASSERT_NE(TLoader::GetInstance(), nullptr);
        // The game's set-up of the screen (which leaves no context current), then its frames'.
        mBoot.GetPlatform()->SetDisplay(kWidth, kHeight, false, false, 0);
        ASSERT_TRUE(mDisplay->MakeGLContextCurrent());
        TRenderer::GetInstance()->SetViewport(TRect(0, 0, kWidth, kHeight));
        mTarget = TSurfaceTexture::Create(kColumns * kSide, kDrawn / kColumns * kSide, true,
                                          TTexture::kTypeRenderTarget, true, true);
        TDisplay::ReleaseCurrentGLContext();
        ASSERT_TRUE(mTarget);
        for (int i = 0; i < kDrawn; ++i) {
            mDrawn.push_back(TSurfaceTexture::Get(mPictures.Name(File("d", i)), false));
            ASSERT_TRUE(mDrawn.back());
        }
    }
    void TearDown() override
    {
        mDrawn.clear();
        mQueued.clear();
        mTarget.reset();
        mBoot.DestroyServices();
        TDisplay::DestroyInstance();
        ScratchHomeTest::TearDown();
    }

    static std::string File(const char* kind, int picture) { return kind + std::to_string(picture) + ".png"; }

    // Lets go of the pictures loaded since the last frame and queues as many more.
    void QueueUploads()
    {
        std::erase_if(mQueued, [this](const std::shared_ptr<TSurfaceTexture>& texture) {
            const bool loaded = texture->GetLoadState() == TAsset::kLoaded;
            mUploaded += loaded;
            return loaded;
        });
        while (int(mQueued.size()) < kQueued) {
            mQueued.push_back(TSurfaceTexture::Get(mPictures.Name(File("u", mNext++ % kUploads)), false));
            ASSERT_TRUE(mQueued.back());
        }
    }

    void DrawGrid()
    {
        TBegin2d scope;
        ASSERT_TRUE(scope.Began());
        for (int i = 0; i < kDrawn; ++i)
            mDrawn[size_t(i)]->DrawSprite(
                TDrawSpec(TVec2(float(i % kColumns * kSide), float(i / kColumns * kSide)), 1, 1, kDrawOwnOrigin));
    }

    // Two pictures asked for inside the frame and needed at once, as the game's screens need
    // theirs: one drawn (its first draw waits for it), one loaded with LoadNow.
    void DrawWaitedFor(int frame)
    {
        TBegin2d scope;
        const auto drawn = TSurfaceTexture::Get(mPictures.Name(File("w", frame % kWaited)), false);
        const auto loaded = TSurfaceTexture::Get(mPictures.Name(File("w", (frame + kWaited / 2) % kWaited)), false);
        ASSERT_TRUE(drawn && loaded);
        drawn->DrawSprite(TDrawSpec(TVec2(float(kWidth - kUploadSide), 0), 1, 1, kDrawOwnOrigin));
        loaded->LoadNow();
        EXPECT_EQ(drawn->GetLoadState(), TAsset::kLoaded);
        EXPECT_EQ(loaded->GetLoadState(), TAsset::kLoaded);
    }

    // One frame as the program makes it: a pass into the render target, the window's frame
    // with the target on it and the pictures it waits for, the swap; then the frame's idle.
    void Frame(TRenderer& renderer, int frame)
    {
        ASSERT_TRUE(mDisplay->MakeGLContextCurrent());
        ASSERT_TRUE(renderer.BeginRenderTarget(mTarget));
        DrawGrid();
        renderer.EndRenderTarget();
        ASSERT_TRUE(renderer.BeginDraw());
        DrawGrid();
        {
            TBegin2d scope;
            mTarget->DrawSprite(TDrawSpec(TVec2(0, float(kDrawn / kColumns * kSide)), 1, 1, kDrawOwnOrigin));
        }
        DrawWaitedFor(frame);
        renderer.EndDraw(true);
        TDisplay::ReleaseCurrentGLContext();
        mDisplay->SwapBuffers();
        TAssetManager::GetInstance()->Idle();
    }

    // A frame drawn in one hold of the GL lock from start to swap, as when the rasteriser runs
    // on the main thread: the loader gets one turn a frame.
    void LongHoldFrame(TRenderer& renderer)
    {
        {
            THoldMutex gl(qnGLLock());
            ASSERT_TRUE(mDisplay->MakeGLContextCurrent());
            ASSERT_TRUE(renderer.BeginDraw());
            DrawGrid();
            renderer.EndDraw(true);
            TDisplay::ReleaseCurrentGLContext();
            mDisplay->SwapBuffers();
        }
        TAssetManager::GetInstance()->Idle();
    }

    rendertest::ScratchPictures mPictures;
    TBootstrapper mBoot;
    TDisplay* mDisplay = nullptr;
    std::vector<std::shared_ptr<TSurfaceTexture>> mDrawn;
    std::vector<std::shared_ptr<TSurfaceTexture>> mQueued;
    std::shared_ptr<TSurfaceTexture> mTarget;
    int mNext = 0;
    int mUploaded = 0;
};

TEST_F(LoaderDrawStressTest, FramesOfManyTexturesDrawWhileTheLoaderUploads)
{
    TRenderer* renderer = TRenderer::GetInstance();
    const TMutex* glLock = qnGLLock();
    ASSERT_NE(glLock, nullptr);
    int stretchStart = 0;
    for (int frame = 0; frame < kFrames && !HasFatalFailure(); ++frame) {
        QueueUploads();
        if (frame > 0 && frame % kStretch == 0) {
            EXPECT_GT(mUploaded, stretchStart) << "the loader finished no queued picture in frames "
                                               << frame - kStretch << " to " << frame - 1;
            stretchStart = mUploaded;
        }
        Frame(*renderer, frame);
        ASSERT_EQ(glLock->GetHeldCount(), 0) << "the main thread holds the GL lock after frame " << frame;
    }
    ASSERT_FALSE(HasFatalFailure());
    // What is still queued loads too.
    for (const auto& texture : mQueued) {
        texture->LoadNow();
        EXPECT_EQ(texture->GetLoadState(), TAsset::kLoaded);
    }
    EXPECT_GT(mUploaded, 0);

    // The last pass into the target shows each texture whole, in its own colour.
    ASSERT_TRUE(mDisplay->MakeGLContextCurrent());
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(mTarget->Lock(&pixels, &pitch, TTexture::kLockRead));
    int wrong = 0;
    for (int i = 0; i < kDrawn; ++i) {
        const int x = i % kColumns * kSide, y = i / kColumns * kSide;
        for (const int corner : {0, kSide - 1})
            wrong += pixels[size_t(y + corner) * pitch + size_t(x + corner)].value != StressColor(i).value;
    }
    mTarget->Unlock();
    TDisplay::ReleaseCurrentGLContext();
    EXPECT_EQ(wrong, 0);
}

// With frames that each hold the GL lock throughout, the loader decodes what is queued while a
// frame draws and uploads every picture it has ready in the one turn it gets between two frames:
// far fewer frames than pictures.
TEST_F(LoaderDrawStressTest, OneTurnBetweenLongFramesCarriesEveryReadyPicture)
{
    TRenderer* renderer = TRenderer::GetInstance();
    for (int i = 0; i < kUploads; ++i) {
        mQueued.push_back(TSurfaceTexture::Get(mPictures.Name(File("u", i)), false));
        ASSERT_TRUE(mQueued.back());
    }
    const auto loaded = [this] {
        return std::all_of(mQueued.begin(), mQueued.end(),
                           [](const auto& texture) { return texture->GetLoadState() != TAsset::kNotLoaded; });
    };
    int frames = 0;
    for (; !loaded() && frames < kUploads && !HasFatalFailure(); ++frames)
        LongHoldFrame(*renderer);
    for (const auto& texture : mQueued)
        EXPECT_EQ(texture->GetLoadState(), TAsset::kLoaded);
    EXPECT_LE(frames, kUploads / 4) << "the loader uploaded about one picture a frame";
}

} // namespace
