// The texture memory tracker's model: thrash counted for textures not resident, least
// recently used eviction, and the model emptied when "virtualvram" changes.
#include "core/platform.h"
#include "render/surface_texture.h"
#include "render/texture_tracker.h"
#include "support/gl_test_context.h"

#include <gtest/gtest.h>

using namespace CV50;

namespace {

constexpr int kTrackerMiB = 1 << 20;

class TextureTrackerTest : public GLTestBase {
protected:
    void SetUp() override
    {
        GLTestBase::SetUp();
        SetCapacity("1048576");
    }
    void TearDown() override
    {
        TTextureTracker::GetInstance()->Release();
        TPlatform::SetConfig(str(TPlatform::kVirtualVRAM), str("0"));
        GLTestBase::TearDown();
    }

    void SetCapacity(const char* bytes) { TPlatform::SetConfig(str(TPlatform::kVirtualVRAM), str(bytes)); }
    // 512 x 512 pixels of 4 bytes: 1 MiB.
    static std::shared_ptr<TTexture> MiB()
    {
        return TSurfaceTexture::Create(512, 512, true, TTexture::kTypePlain, true, false);
    }
    // The thrash of one frame that draws the textures in order.
    static int Frame(std::initializer_list<std::shared_ptr<TTexture>> drawn)
    {
        TTextureTracker& tracker = *TTextureTracker::GetInstance();
        tracker.StartFrame();
        for (const auto& texture : drawn)
            tracker.StartDrawing(texture);
        return tracker.GetFrameThrash();
    }
};

TEST_F(TextureTrackerTest, ResidentTexturesCostNothing)
{
    const std::shared_ptr<TTexture> a = MiB();
    ASSERT_EQ(TTextureTracker::GetTextureSize(a), kTrackerMiB);
    EXPECT_EQ(Frame({a, a}), kTrackerMiB);
    EXPECT_EQ(Frame({a}), 0);
    // Other kinds hold no pixels of their own.
    EXPECT_EQ(TTextureTracker::GetTextureSize(GetInvalidTexture()), 0);
    EXPECT_EQ(Frame({GetInvalidTexture(), nullptr}), 0);
}

TEST_F(TextureTrackerTest, LeastRecentlyUsedIsEvicted)
{
    SetCapacity("2097152");
    const std::shared_ptr<TTexture> a = MiB(), b = MiB(), c = MiB();
    EXPECT_EQ(Frame({a, b}), 2 * kTrackerMiB);
    EXPECT_EQ(Frame({c}), kTrackerMiB);     // evicts a
    EXPECT_EQ(Frame({b, c}), 0);     // both resident
    EXPECT_EQ(Frame({a}), kTrackerMiB);     // back again, evicting b
    EXPECT_EQ(Frame({c, a}), 0);
    EXPECT_EQ(Frame({b}), kTrackerMiB);
}

TEST_F(TextureTrackerTest, CapacityChangeEmptiesTheModel)
{
    const std::shared_ptr<TTexture> a = MiB();
    EXPECT_EQ(Frame({a}), kTrackerMiB);
    EXPECT_EQ(Frame({a}), 0);
    SetCapacity("4194304");
    EXPECT_EQ(Frame({a}), kTrackerMiB);
    // A texture larger than the whole capacity evicts itself too.
    SetCapacity("1000");
    EXPECT_EQ(Frame({a, a}), 2 * kTrackerMiB);
}

} // namespace
