// Silhouette outlines.
#include "model3d/silhouette.h"
#include "render/renderer.h"

#include <cmath>

namespace CV50 {

// Finds where a mesh turns from facing the eye to facing away and makes flat coloured strips along
// that line. Build is the way in: it stores one facing value per vertex in sDotProducts, then
// ProcessTris looks for sign changes in each triangle and hands each pair of crossings to
// MakeEdge, which projects them and writes six records to sSilhouetteVerts. Both buffers are
// static, so a Build by another silhouette overwrites the earlier result.
std::vector<float> TSilhouette::sDotProducts;
std::vector<TTransformedLitVert> TSilhouette::sSilhouetteVerts;

namespace {

struct TRendererCamera {
    TMat4 mWorldView;
    TMat4 mProjection;
    TRect mViewport;
};

TRendererCamera CurrentCamera()
{
    TRenderer* renderer = TRenderer::GetInstance();
    TMat4 world, view;
    TRendererCamera camera;
    renderer->GetWorldMatrix(&world);
    renderer->GetViewMatrix(&view);
    renderer->GetProjectionMatrix(&camera.mProjection);
    camera.mWorldView = world * view;
    camera.mViewport = renderer->GetViewport();
    return camera;
}

} // namespace

TSilhouette::TSilhouette(float width, const TColor& color, const TMat4& worldView, const TMat4& projection,
                         const TRect& viewport)
    : mWidth(width), mWorldView(worldView), mCombined(worldView * projection), mViewport(viewport), mColor(color)
{
}

TSilhouette::TSilhouette(float width, const TColor& color)
    : TSilhouette(width, color, TMat4(), TMat4(), TRect())
{
    // The delegated constructor was given default matrices, so mCombined has to be worked out
    // again here. The camera is copied once; later renderer changes do not reach this object.
    const TRendererCamera camera = CurrentCamera();
    mWorldView = camera.mWorldView;
    mCombined = camera.mWorldView * camera.mProjection;
    mViewport = camera.mViewport;
}

void TSilhouette::ReleaseStaticBuffers()
{
    // Swapping with an empty temporary gives the memory back, which clear() does not promise. A
    // pointer from an earlier Build is dead afterwards.
    std::vector<float>().swap(sDotProducts);
    std::vector<TTransformedLitVert>().swap(sSilhouetteVerts);
}

void TSilhouette::AllocVerts(unsigned count)
{
    if (sDotProducts.size() < count)
        sDotProducts.assign(size_t(count) * 3 / 2, 0.0f);
}

void TSilhouette::AllocTransformedVerts(unsigned count)
{
    if (sSilhouetteVerts.empty())
        sSilhouetteVerts.resize(50);
    // The first 50 records hold eight segments (48); the ninth asks for 54 and grows the buffer to
    // 81. resize keeps the segments already written but may move them, so Build takes the pointer
    // last.
    if (count >= sSilhouetteVerts.size())
        sSilhouetteVerts.resize(size_t(count) * 3 / 2);
}

TTransformedLitVert* TSilhouette::Build(const TVert* verts, unsigned count, const unsigned short* indices,
                                        unsigned numIndices, unsigned& numOut)
{
    numOut = 0;
    AllocVerts(count);
    if (count == 0 || !verts)
        return nullptr;
    // The eye in model space: the origin through the inverse of world × view.
    const TVec4 eye = TVec4(0, 0, 0, 1) * mWorldView.Inverse();
    const TVec3 eyePosition(eye);
    for (unsigned i = 0; i < count; ++i) {
        const TVec3 v = verts[i].mPosition - eyePosition;
        const float length = v.Length();
        // Negative when the normal points towards the eye, positive when away. Dividing by the
        // distance keeps a far vertex from outweighing a near one in the interpolation.
        sDotProducts[i] = length > 0 ? DotProduct(v, verts[i].mNormal) / length : 0.0f;
    }
    numOut = ProcessTris(verts, count, indices, numIndices);
    return sSilhouetteVerts.empty() ? nullptr : sSilhouetteVerts.data();
}

unsigned TSilhouette::ProcessTris(const TVert* verts, unsigned count, const unsigned short* indices,
                                  unsigned numIndices)
{
    const unsigned corners = indices ? numIndices : count;
    unsigned out = 0;
    for (unsigned t = 0; t + 2 < corners; t += 3) {
        unsigned c[3];
        for (unsigned k = 0; k < 3; ++k)
            c[k] = indices ? indices[t + k] : t + k;
        if (c[0] >= count || c[1] >= count || c[2] >= count)
            continue;
        TVec3 crossings[2];
        int found = 0;
        for (unsigned k = 0; k < 3; ++k) {
            const unsigned a = c[k], b = c[(k + 1) % 3];
            const float da = sDotProducts[a], db = sDotProducts[b];
            // Zero counts as positive, so past this test one value is below zero and the divisor
            // of t01 is not zero. Values 0.2 and -0.6 give t01 = 0.25, a quarter of the way from a
            // to b.
            if ((da >= 0) == (db >= 0))
                continue;
            // A closed triangle changes sign on no edge or on two.
            const float t01 = std::fabs(da) / (std::fabs(da) + std::fabs(db));
            crossings[found++] = verts[a].mPosition + (verts[b].mPosition - verts[a].mPosition) * t01;
        }
        if (found == 2) {
            MakeEdge(out, crossings[0], crossings[1]);
            out += 6;
        }
    }
    return out;
}

TVec3 TSilhouette::ToScreen(const TVec3& point) const
{
    TVec4 c = TVec4(point, 1) * mCombined;
    c = c / c.w;
    const float width = float(mViewport.right - mViewport.left);
    const float height = float(mViewport.bottom - mViewport.top);
    // Maps -1 … 1 to pixels with y turned downwards: in an 800 × 600 viewport, (0.5, 0.5) lands on
    // (600, 150).
    return TVec3((c.x + 1) * 0.5f * width, (1 - c.y) * 0.5f * height, c.z);
}

void TSilhouette::MakeEdge(unsigned index, const TVec3& p0, const TVec3& p1)
{
    AllocTransformedVerts(index + 6);
    const TVec3 s0 = ToScreen(p0), s1 = ToScreen(p1);
    TVec3 e = s1 - s0;
    // Depth is left out so that the direction, and with it the strip's width, is measured on the
    // screen alone.
    e.z = 0;
    e.Normalize();
    const TVec3 d = TVec3(-e.y, e.x, 0) * (0.5f * mWidth);
    const TVec3 positions[6] = {s0 - d, s0 + d, s1 + d, s1 + d, s1 - d, s0 - d};
    for (unsigned k = 0; k < 6; ++k) {
        sSilhouetteVerts[index + k].mPosition = positions[k];
        sSilhouetteVerts[index + k].mColor = mColor;
    }
}

} // namespace CV50
