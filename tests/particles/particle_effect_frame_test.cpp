// Effect scripts from files run on real frames: particles appear, move and expire as the
// script says, in a system of its own state and in one sharing the state; an animated texture
// draws each particle with its own frame.
#include "core/platform.h"
#include "particles/lua_particle_system.h"
#include "render/animated_texture.h"
#include "render/asset_platform_support.h"
#include "render/renderer_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CV50;

namespace {

str FxScript(const char* file)
{
    return str(("::" + std::string(FRYHAVEN_FIXTURES) + "/particles/fx/" + file).c_str());
}

} // namespace

class ParticleEffectFrame : public RendererTest {
protected:
    void TearDown() override
    {
        TPlatform::SetConfig(str("lpsonescript"), str("0"));
        RendererTest::TearDown();
    }

    // Updates the system by n steps of 12 ms, then draws it and reads the frame back.
    std::vector<TColor32> Step(TLuaParticleSystem& system, int n)
    {
        for (int i = 0; i < n; ++i)
            system.Update(12);
        DrawFrame(kBlack, [&] { system.Draw(TVec3(0, 0, 0)); });
        return GL().ReadAll();
    }

    // Whether some pixel of the rows [top, bottom) is lit.
    bool AnyLit(const std::vector<TColor32>& frame, int top, int bottom) const
    {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kGLTestSize; ++x)
                if (frame[size_t(y) * kGLTestSize + x].value != kBlack.value)
                    return true;
        return false;
    }

    static constexpr TColor32 kBlack{0, 0, 0, 255};
    static constexpr TColor32 kYellow{255, 255, 0, 255};
};

TEST_F(ParticleEffectFrame, SparklesRiseAndExpire)
{
    TLuaParticleSystem system;
    ASSERT_TRUE(system.Load(FxScript("sparkles.lua")));
    // After one step the row stands at y 29.6; after ten more at y 5.6.
    Step(system, 1);
    for (int x : {8, 20, 32, 44})
        EXPECT_EQ(GL().ReadPixel(x, 29).value, kYellow.value) << x;
    EXPECT_EQ(GL().ReadPixel(56, 29).value, kBlack.value);
    Step(system, 10);
    EXPECT_EQ(GL().ReadPixel(8, 5).value, kYellow.value);
    EXPECT_EQ(GL().ReadPixel(8, 29).value, kBlack.value);
    // At 252 ms every sparkle has expired; the next update reports the effect done.
    Step(system, 10);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsDone());
    system.Update(12);
    EXPECT_TRUE(system.IsDone());
}

TEST_F(ParticleEffectFrame, FireRisesFadesAndFinishes)
{
    TLuaParticleSystem system;
    ASSERT_TRUE(system.Load(FxScript("fire.lua")));
    std::vector<TColor32> frame = Step(system, 3);
    EXPECT_GT(system.GetParticleCount(), 0);
    EXPECT_TRUE(AnyLit(frame, 44, 64));
    EXPECT_FALSE(AnyLit(frame, 0, 40));
    frame = Step(system, 12);
    EXPECT_TRUE(AnyLit(frame, 20, 40));
    int steps = 0;
    while (!system.IsDone() && steps < 200) {
        system.Update(12);
        ++steps;
    }
    EXPECT_TRUE(system.IsDone());
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(AnyLit(Step(system, 0), 0, kGLTestSize));
}

TEST_F(ParticleEffectFrame, SharedAndOwnStatesDrawTheSame)
{
    std::vector<std::vector<TColor32>> frames;
    for (const char* oneScript : {"0", "1"}) {
        TPlatform::SetConfig(str("lpsonescript"), str(oneScript));
        TLuaParticleSystem other;
        TLuaParticleSystem system;
        ASSERT_TRUE(other.Load(str("SetNumParticles(4); function Update(s) CreateParticles(1) end")));
        ASSERT_TRUE(system.Load(FxScript("sparkles.lua")));
        other.Update(12);
        frames.push_back(Step(system, 4));
        EXPECT_EQ(other.GetParticleCount(), 1);
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    for (size_t i = 0; i < frames[0].size(); ++i)
        ASSERT_EQ(frames[0][i].value, frames[1][i].value) << i;
}

TEST_F(ParticleEffectFrame, AnAnimatedTextureDrawsEachParticlesFrame)
{
    // The asset manager makes textures and animations from files as the program's does.
    rendertest::AssetPlatform assets;
    TSurfaceTexture::InstallFactory(assets.Manager());
    TAnimatedTexture::InstallFactory(assets.Manager());
    const TColor32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    // Two 8 x 8 frames side by side in one picture: red, then blue.
    assets.Pictures().Png("flame.png", 16, 8,
                          rendertest::MakePixels(16, 8, [&](int x, int) { return x < 8 ? red : blue; }));
    assets.Pictures().Bytes("flame.xml", R"(<sequence name="flame"><img name="flame.png"/><framelist>
        <frame x="0" y="0" w="8" h="8" regx="0" regy="0"/><frame x="8" y="0" w="8" h="8" regx="0" regy="0"/>
        </framelist></sequence>)");
    TLuaParticleSystem system;
    // Three particles in a row on frames 0, 1 and 0.
    const std::string script = "SetNumParticles(3); SetTexture('" +
                               std::string(assets.Pictures().Name("flame").get_utf8()) + "')\n"
                               "pPosition:Init(Vec2(fOpenCycle(12, 48, 3), 20))\n"
                               "pFrame:Init(fOpenCycle(0, 2, 2))\n"
                               "CreateParticles(3)";
    ASSERT_TRUE(system.Load(str(script.c_str())));
    ASSERT_EQ(system.GetParticleCount(), 3);
    const std::vector<TColor32> frame = Step(system, 0);
    const auto at = [&](int x, int y) { return frame[size_t(y) * kGLTestSize + size_t(x)].value; };
    EXPECT_EQ(at(12, 20), red.value);
    EXPECT_EQ(at(24, 20), blue.value);
    EXPECT_EQ(at(36, 20), red.value);
    // Each quad shows one whole frame, no more: its edges and the gaps stay clear of the other.
    EXPECT_EQ(at(10, 17), red.value);
    EXPECT_EQ(at(26, 22), blue.value);
    EXPECT_EQ(at(18, 20), kBlack.value);
}
