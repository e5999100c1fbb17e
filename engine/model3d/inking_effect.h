// TInkingEffect: the outline pass of a 3D mesh. It commits like a flat, unculled 3D effect of
// one colour and then draws the pass itself: screen-space strips along the mesh's silhouette
// (model3d/silhouette.h), in pixels. Usually the second pass of a chain whose first pass shades
// the mesh (render/effect_toon.h). The renderer's effect reader makes inking effects through
// the maker that Install hands it.
#pragma once
#include "render/effect_3d.h"

namespace CV50 {

class TInkingEffect : public T3dEffect {
public:
    static TClassId ClassId();
    const char* GetTypeName() const override { return "TInkingEffect"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || T3dEffect::IsKindOf(id); }

    static std::shared_ptr<TInkingEffect> Create();
    // Lets TEffect::Create make inking effects from p3d messages.
    static void Install();
    std::shared_ptr<TEffect> Clone() const override;

    // A material and ambient colour of the outline colour, the 3D state, flat shading and no
    // culling. False: the renderer leaves the pass to Draw.
    bool Commit(TRendererImpl* impl, TRendererData* data) override;
    // Builds the outline of the unlit vertices (any other vertex set has none) with the
    // matrices of the mesh in place, then draws it in pixels over the viewport; the matrices
    // are restored.
    void Draw(TRendererData* data, EDrawType type, const TVertexSet& set, const unsigned short* indices,
              unsigned count) override;
    // The 3D part, then the outline width and colour (the inking part's own 3D part is not used).
    void SerializeFromP3d(const str& fileName, const CvProtoBuf::Effect& message) override;
    void CopyToP3dEffect(CvProtoBuf::Effect& message) const override;

    void SetOutlineColor(const TColor& color) { mOutlineColor = color; }
    const TColor& GetOutlineColor() const { return mOutlineColor; }
    void SetOutlineWidth(float width) { mOutlineWidth = width; }
    float GetOutlineWidth() const { return mOutlineWidth; }

protected:
    TInkingEffect();

private:
    TColor mOutlineColor{0, 0, 0, 1};
    float mOutlineWidth = 3;
};

} // namespace CV50
