// T2dParticleRenderer: turns each particle into a textured, tinted quad turned by the
// particle's up vector and draws the quads with the renderer's default 2D effect, in one
// indexed draw per run of particles showing the same frame of a texture with frames (an
// animated texture, TParticleFrames). The vertex and index arrays are shared by all 2D
// particle renderers and only grow.
#pragma once
#include "core/color.h"
#include "particles/particle_renderer.h"
#include "render/particle_frames.h"
#include "render/vertex_set.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace CV50 {

class T2dEffect;

// The first ten floats of every particle drawn in 2D, and their values in a new particle.
struct T2dParticle {
    TVec2 mPosition{0, 0};
    TVec2 mUp{0, -1};
    float mScale = 1;
    TColor mColor{1, 1, 1, 1};
    float mFrame = 0;
};
static_assert(sizeof(T2dParticle) == 10 * sizeof(float));

// Quad corners top-left, top-right, bottom-left, bottom-right: their multipliers of the quad's
// size and their texture coordinates over a whole texture.
inline constexpr float kQuadCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr float kQuadUVs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

class T2dParticleRenderer : public TParticleRenderer {
public:
    T2dParticleRenderer();
    ~T2dParticleRenderer() override;
    T2dParticleRenderer(const T2dParticleRenderer&) = delete;
    T2dParticleRenderer& operator=(const T2dParticleRenderer&) = delete;

    void Draw(const TVec3& offset, float alpha, const TParticleCollection& particles, int count) override;
    void SetTexture(const std::shared_ptr<TTexture>& texture) override;
    // "blendmode" sets the blend mode (clamped below at 0, truncated); other names are ignored.
    void SetRendererOption(const str& name, const float values[4]) override;
    const float* GetPrototypeParticle() const override { return &mPrototype.mPosition.x; }
    int GetPrototypeParticleSize() const override { return 10; }
    str GetLuaInitString() const override;

    uint32_t GetBlendMode() const { return mBlendMode; }
    TVec2 GetQuadSize() const { return mQuadSize; }
    bool IsSixVertexMode() const { return mSixVertexMode; }

    // The four vertices of one particle's quad at the position.
    void MakeQuad2di(TTransformedLitVert* vertices, const float* particle, const TVec3& position, float alpha) const
    {
        const T2dParticle& p = *reinterpret_cast<const T2dParticle*>(particle);
        const TVec2 size(mQuadSize.x * p.mScale, mQuadSize.y * p.mScale);
        const TVec2 centre(p.mPosition.x + position.x, p.mPosition.y + position.y);
        const float ux = p.mUp.x, uy = p.mUp.y;
        const float z = position.z;
        TColor32 color(p.mColor);
        color.SetAlpha(uint8_t(unsigned(float(color.Alpha()) * alpha)));
        float uvs[4][2];
        std::memcpy(uvs, mQuadUVs, sizeof uvs);
        for (int corner = 0; corner < 4; ++corner) {
            const float mx = kQuadCorners[corner][0], my = kQuadCorners[corner][1];
            TTransformedLitVert& v = vertices[corner];
            v.mPosition = TVec3(centre.x - size.x * uy * mx - size.y * ux * my,
                                centre.y - size.y * uy * my + size.x * ux * mx, z);
            v.mColor = color;
            v.mUV = TVec2(uvs[corner][0], uvs[corner][1]);
        }
    }

    // The shared arrays, for inspection.
    static size_t GetSharedVertexCount() { return sVertices.size(); }
    static size_t GetSharedIndexCount() { return sIndices.size(); }

private:
    // Makes the shared arrays hold count particles (twice that when they grow).
    void UpdateBuffer(int count);
    void Flush(TTransformedLitVert* vertices, unsigned& pending);
    // Draws from the texture: the effect takes it (the renderer binds a rectangle's bigger
    // picture) and the corners' coordinates cover its rectangle of that picture.
    void UseTexture(T2dEffect& effect, const std::shared_ptr<TTexture>& texture);

    uint32_t mBlendMode = 0;
    TVec2 mQuadSize{1, 1};
    // The corners' texture coordinates: the drawn frame's rectangle of the texture it lies in.
    float mQuadUVs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    T2dParticle mPrototype;
    std::shared_ptr<TTexture> mTexture;
    bool mSixVertexMode;

    static int sRenderers;
    static std::vector<TTransformedLitVert> sVertices;
    static std::vector<unsigned short> sIndices;
};

} // namespace CV50
