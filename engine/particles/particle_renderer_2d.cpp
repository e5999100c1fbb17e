// The 2D particle renderer: quad building, the shared vertex and index arrays, batched draws.
#include "particles/particle_renderer_2d.h"

#include "core/platform.h"
#include "particles/particle_collection.h"
#include "render/effect.h"
#include "render/proxy_texture.h"
#include "render/renderer.h"
#include "render/texture.h"

#include <algorithm>
#include <cstring>

namespace CV50 {

int T2dParticleRenderer::sRenderers = 0;
std::vector<TTransformedLitVert> T2dParticleRenderer::sVertices;
std::vector<unsigned short> T2dParticleRenderer::sIndices;

namespace {

// Six vertices make two triangles of the quad's corners.
constexpr int kSixVertexCorners[6] = {0, 1, 2, 1, 3, 2};
constexpr float kOffsetsVI[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
// Every vertex of one draw must be reachable by a 16-bit index.
constexpr unsigned kMaxQuadsPerDraw = 65536 / 4 - 1;

} // namespace

T2dParticleRenderer::T2dParticleRenderer()
    : mSixVertexMode(TPlatform::IsEnabled(str("brokenindexedverts")))
{
    ++sRenderers;
}

T2dParticleRenderer::~T2dParticleRenderer()
{
    if (--sRenderers == 0) {
        sVertices = {};
        sIndices = {};
    }
}

void T2dParticleRenderer::SetTexture(const std::shared_ptr<TTexture>& texture)
{
    mTexture = texture;
    if (texture)
        mQuadSize = TVec2(float(texture->GetWidth()), float(texture->GetHeight()));
}

void T2dParticleRenderer::SetRendererOption(const str& name, const float values[4])
{
    if (name == str("blendmode"))
        mBlendMode = values[0] > 0 ? uint32_t(values[0]) : 0u;
}

str T2dParticleRenderer::GetLuaInitString() const
{
    return str("pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
               "pFrame = Allocate(1);\n");
}

void T2dParticleRenderer::UpdateBuffer(int count)
{
    const size_t perParticle = mSixVertexMode ? 6 : 4;
    const size_t wanted = size_t(count) * perParticle;
    if (sVertices.size() >= wanted && (mSixVertexMode || !sIndices.empty()))
        return;
    if (sVertices.size() < wanted) {
        sVertices.assign(wanted * 2, TTransformedLitVert{});
        for (size_t i = 0; i < sVertices.size(); ++i) {
            const float* uv = mSixVertexMode ? kOffsetsVI[i % 6] : kQuadUVs[i % 4];
            sVertices[i].mUV = TVec2(uv[0], uv[1]);
        }
    }
    sIndices.clear();
    if (mSixVertexMode)
        return;
    const size_t quads = std::min<size_t>(sVertices.size() / 4, kMaxQuadsPerDraw);
    sIndices.resize(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
        const auto base = static_cast<unsigned short>(4 * q);
        unsigned short* out = &sIndices[q * 6];
        out[0] = base;
        out[1] = base + 1;
        out[2] = base + 2;
        out[3] = base + 1;
        out[4] = base + 3;
        out[5] = base + 2;
    }
}

void T2dParticleRenderer::Flush(TTransformedLitVert* vertices, unsigned& pending)
{
    if (pending == 0)
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    if (mSixVertexMode) {
        // Six unindexed vertices per particle, as UpdateBuffer laid them out.
        const unsigned quads = pending / 4;
        for (unsigned q = quads; q-- > 0;) {
            TTransformedLitVert corners[4];
            std::memcpy(corners, vertices + q * 4, sizeof(corners));
            for (int i = 0; i < 6; ++i) {
                vertices[q * 6 + i] = corners[kSixVertexCorners[i]];
                vertices[q * 6 + i].mUV = TVec2(kOffsetsVI[i][0], kOffsetsVI[i][1]);
            }
        }
        renderer->DrawVertices(kDrawTriangles, TVertexSet(vertices, quads * 6));
    } else {
        renderer->DrawIndexedVertices(kDrawTriangles, TVertexSet(vertices, pending), sIndices.data(), pending / 4 * 6);
    }
    pending = 0;
}

void T2dParticleRenderer::UseTexture(T2dEffect& effect, const std::shared_ptr<TTexture>& texture)
{
    effect.SetTexture(texture);
    // A rectangle of a bigger picture (an atlas member, an animation's frame): the renderer
    // binds the picture, the corners take the rectangle's coordinates in it.
    float uv[4] = {0, 0, 1, 1};
    bool rotated = false;
    if (!texture || !texture->IsKindOf(TProxyTexture::ClassId()) || !texture->GetUV(uv, &rotated)) {
        uv[0] = uv[1] = 0;
        uv[2] = uv[3] = 1;
        rotated = false;
    }
    for (int corner = 0; corner < 4; ++corner) {
        const float u = kQuadUVs[corner][0], v = kQuadUVs[corner][1];
        // A picture stored a quarter turned counter-clockwise: its column u lies in the
        // stored row 1 - u, its row v in the stored column v.
        mQuadUVs[corner][0] = uv[0] + (rotated ? v : u) * uv[2];
        mQuadUVs[corner][1] = uv[1] + (rotated ? 1 - u : v) * uv[3];
    }
}

void T2dParticleRenderer::Draw(const TVec3& offset, float alpha, const TParticleCollection& particles, int count)
{
    if (count <= 0)
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    const std::shared_ptr<T2dEffect>& effect = renderer->GetDefault2dEffect();
    UpdateBuffer(count);
    UseTexture(*effect, mTexture);
    effect->SetBlendMode(EBlendMode(mBlendMode));
    const TVec3 origin(offset.x - 0.5f, offset.y - 0.5f, offset.z);
    TTransformedLitVert* vertices = sVertices.data();
    // Quads are written four vertices apart; in six-vertex mode Flush spreads them out, so a
    // batch holds as many quads as the array has room for at six vertices each.
    const unsigned perParticle = mSixVertexMode ? 6 : 4;
    const unsigned batch = unsigned(std::min<size_t>(sVertices.size() / perParticle, kMaxQuadsPerDraw));
    unsigned pending = 0;
    TParticleFrames* frames = dynamic_cast<TParticleFrames*>(mTexture.get());
    int currentFrame = -1;
    // Particles on a frame that does not exist are not drawn.
    bool drawable = true;
    TVec2 registration0, size0, shift(0, 0);
    if (frames) {
        registration0 = frames->GetFrameRegistration(0);
        size0 = frames->GetFrameSize(0);
    }
    for (float* particle : particles) {
        if (pending / 4 >= batch)
            Flush(vertices, pending);
        if (!frames) {
            MakeQuad2di(vertices + pending, particle, origin, alpha);
            pending += 4;
            continue;
        }
        const T2dParticle& p = *reinterpret_cast<const T2dParticle*>(particle);
        const int frame = p.mFrame > -1 && p.mFrame < 2147483520.0f ? int(p.mFrame) : -1;
        if (frame != currentFrame) {
            Flush(vertices, pending);
            frames->SetParticleFrame(frame);
            const std::shared_ptr<TTexture> frameTexture = frames->GetParticleFrameTexture();
            drawable = frameTexture != nullptr;
            UseTexture(*effect, frameTexture);
            const TVec2 registration = frames->GetFrameRegistration(frame);
            shift = TVec2(registration0.x - registration.x, registration0.y - registration.y);
            mQuadSize = TVec2(float(mTexture->GetWidth()), float(mTexture->GetHeight()));
            currentFrame = frame;
        }
        if (!drawable)
            continue;
        const float s = p.mScale;
        const TVec3 position(shift.x * s + origin.x + (mQuadSize.x - size0.x) * 0.5f * s,
                             shift.y * s + origin.y + (mQuadSize.y - size0.y) * 0.5f * s, 1.0f);
        MakeQuad2di(vertices + pending, particle, position, alpha);
        pending += 4;
    }
    Flush(vertices, pending);
    effect->SetBlendMode(kBlendNormal);
}

} // namespace CV50
