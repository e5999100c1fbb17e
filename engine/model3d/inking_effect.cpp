// The inking effect: its commit, its outline pass and its p3d form.
#include "model3d/inking_effect.h"
#include "model3d/silhouette.h"
#include "render/draw_cache.h"
#include "render/effect.pb.h"
#include "render/gl/gl_renderer_impl.h"
#include "render/p3d_color.h"
#include "render/renderer.h"

namespace CV50 {

// The function's own address serves as the class id, so no number has to be assigned or kept
// unique by hand.
TClassId TInkingEffect::ClassId()
{
    return reinterpret_cast<TClassId>(&TInkingEffect::ClassId);
}

TInkingEffect::TInkingEffect()
{
    Set3dDefaults();
}

std::shared_ptr<TInkingEffect> TInkingEffect::Create()
{
    return std::shared_ptr<TInkingEffect>(new TInkingEffect());
}

void TInkingEffect::Install()
{
    // Registers Create with TEffect, which can then make an inking effect through the stored
    // function without naming this class.
    TEffect::InstallInkingEffectMaker([]() -> std::shared_ptr<TEffect> { return Create(); });
}

std::shared_ptr<TEffect> TInkingEffect::Clone() const
{
    return std::shared_ptr<TInkingEffect>(new TInkingEffect(*this));
}

bool TInkingEffect::Commit(TRendererImpl* impl, TRendererData* data)
{
    TMaterial material;
    // All material terms and the ambient colour take the outline colour. They are set before the
    // base commit so that it works with these values.
    material.mDiffuse = material.mAmbient = material.mSpecular = material.mEmission = mOutlineColor;
    SetMaterial(material);
    SetAmbientColor(mOutlineColor);
    T3dEffect::Commit(impl, data);
    // These follow the base commit so that they replace whatever it set for the two modes. Without
    // culling, outline triangles show whichever way they wind.
    impl->SetShadeMode(kShadeFlat);
    impl->SetCullMode(kCullNone);
    return false;
}

void TInkingEffect::Draw(TRendererData* data, EDrawType, const TVertexSet& set, const unsigned short* indices,
                         unsigned count)
{
    // Lit vertices carry no normal to find the silhouette with.
    if (set.GetType() != TVertexSet::kVert || set.GetCount() == 0)
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    // The builder reads the mesh's matrices to find the eye in the mesh's space.
    TSilhouette silhouette(mOutlineWidth, mOutlineColor);
    unsigned built = 0;
    TTransformedLitVert* outline =
        silhouette.Build(static_cast<const TVert*>(set.GetVertices()), set.GetCount(), indices, count, built);
    if (!outline || built == 0)
        return;
    TMat4 world, view, projection;
    renderer->GetWorldMatrix(&world);
    renderer->GetViewMatrix(&view);
    renderer->GetProjectionMatrix(&projection);
    const TRect viewport = renderer->GetViewport();
    // The outline is already in screen space, so world and view are reset and the projection maps
    // pixels. This must come after Build, which needs the mesh's matrices. Only the viewport's
    // size counts: left 100 and right 740 give a width of 640. The saved matrices are put back
    // after the draw for whatever is drawn next.
    renderer->SetWorldMatrix(TMat4());
    renderer->SetViewMatrix(TMat4());
    TMat4 pixels;
    pixels.Orthogonal(0, float(viewport.right - viewport.left), float(viewport.bottom - viewport.top), 0, 0, 1);
    renderer->SetProjectionMatrix(pixels);
    data->mDrawCache->DrawVertices(kDrawTriangles, TVertexSet(outline, built));
    renderer->SetWorldMatrix(world);
    renderer->SetViewMatrix(view);
    renderer->SetProjectionMatrix(projection);
}

void TInkingEffect::SerializeFromP3d(const str& fileName, const CvProtoBuf::Effect& message)
{
    T3dEffect::SerializeFromP3d(fileName, message);
    const CvProtoBuf::InkingEffect& part = message.inkingeffect();
    // A message without an inking part yields protobuf's default instance, which has no width set,
    // so the current width stays.
    if (part.has_outlinewidth())
        mOutlineWidth = part.outlinewidth();
    ReadColorFromProto(part.outlinecolor(), mOutlineColor);
}

void TInkingEffect::CopyToP3dEffect(CvProtoBuf::Effect& message) const
{
    T3dEffect::CopyToP3dEffect(message);
    // Asking for the mutable part creates it, so the width is written even when it equals the
    // default and is found again on reading.
    CvProtoBuf::InkingEffect& part = *message.mutable_inkingeffect();
    part.set_outlinewidth(mOutlineWidth);
    WriteColorToProto(mOutlineColor, *part.mutable_outlinecolor());
}

} // namespace CV50
