// TToonShadingEffect: a lit 3D pass for a cartoon look: a material, up to three lights and an
// ambient colour, plus a luminance texture (a ramp the back end uses to turn smooth lighting
// into bands). Usually the first pass of a chain whose second pass inks the outline
// (model3d/inking_effect.h).
#pragma once
#include "render/effect_3d.h"

#include <array>

namespace CV50 {

class TToonShadingEffect : public TEffect {
public:
    static constexpr int kLights = 3;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TToonShadingEffect"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TEffect::IsKindOf(id); }

    static std::shared_ptr<TToonShadingEffect> Create();
    std::shared_ptr<TEffect> Clone() const override;
    // The luminance texture, the lights (own enabled ones first, then the
    // renderer's, three slots in all), the own ambient colour when there is one, the material
    // and the toon shade mode; then the plain effect's state. True: the renderer draws.
    bool Commit(TRendererImpl* impl, TRendererData* data) override;
    std::shared_ptr<TTexture> GetTexture() override { return mTexture; }
    // Textures are found by name as written (not beside the file); one not found stays empty.
    void SerializeFromP3d(const str& fileName, const CvProtoBuf::Effect& message) override;
    void CopyToP3dEffect(CvProtoBuf::Effect& message) const override;

    void SetTexture(const std::shared_ptr<TTexture>& texture) { mTexture = texture; }
    void SetLuminanceTexture(const std::shared_ptr<TTexture>& texture) { mLuminanceTexture = texture; }
    const std::shared_ptr<TTexture>& GetLuminanceTexture() const { return mLuminanceTexture; }
    void SetLight(int slot, const TLight& light);
    const TLight& GetLight(int slot) const { return mLights[size_t(slot)]; }
    void SetMaterial(const TMaterial& material) { Update(mMaterial, material); }
    const TMaterial& GetMaterial() const { return mMaterial; }
    // Sets the colour and makes it this effect's own.
    void SetAmbientColor(const TColor& color);
    const TColor& GetAmbientColor() const { return mAmbientColor; }
    bool HasOwnAmbient() const { return mOwnAmbient; }

    // The shade mode the back end receives: smooth shading that a luminance ramp bands.
    static constexpr int kShadeToon = 3;

protected:
    TToonShadingEffect();

private:
    void UpdateAmbientColor(const TColor& color);

    std::shared_ptr<TTexture> mTexture;
    std::shared_ptr<TTexture> mLuminanceTexture;
    std::array<TLight, kLights> mLights;
    TMaterial mMaterial;
    bool mOwnAmbient = false;
    TColor mAmbientColor;
};

} // namespace CV50
