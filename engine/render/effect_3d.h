// T3dEffect: the render state of a lit 3D pass: a basic effect's texture and states plus a
// material, four lights of its own, an ambient colour and a shading mode. TMaterial and TLight
// are what the back end's fixed-function lighting takes.
#pragma once
#include "core/color.h"
#include "core/vec.h"
#include "render/effect.h"

#include <array>
#include <cstdint>

namespace CV50 {

struct TMaterial {
    TColor mDiffuse;
    TColor mAmbient;
    TColor mSpecular;
    TColor mEmission;
    float mShininess = 0;
};

// Equal when all seventeen floats compare equal (a NaN never does).
bool operator==(const TMaterial& a, const TMaterial& b);
inline bool operator!=(const TMaterial& a, const TMaterial& b) { return !(a == b); }

struct TLight {
    enum EType : int32_t { kDirectional = 0, kPoint = 1, kSpot = 2 };

    int32_t mType = kDirectional;
    TColor mDiffuse{1, 1, 1, 0};
    TColor mSpecular;
    TColor mAmbient;
    TVec3 mPosition{0, 0, 0};
    TVec3 mDirection{0, 0, 1};
    // Range and the two further floats are carried but not applied.
    float mRange = 1.8446743e19f;
    float mAttenuation0 = 0, mAttenuation1 = 0, mAttenuation2 = 0;
    float mFalloff = 0, mTheta = 0;
    bool mEnabled = true;
};

class T3dEffect : public TBasicEffect {
public:
    enum EShadeMode : int32_t { kShadeFlat = 1, kShadeSmooth = 2 };
    static constexpr int kLights = 4;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "T3dEffect"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TBasicEffect::IsKindOf(id); }

    static std::shared_ptr<T3dEffect> Create();
    std::shared_ptr<TEffect> Clone() const override;
    // The basic commit, then material, shading, ambient colour and the lights: the enabled
    // own lights first, then the renderer's enabled lights, into slots 0 to 3.
    bool Commit(TRendererImpl* impl, TRendererData* data) override;
    void CopyToP3dEffect(CvProtoBuf::Effect& message) const override;
    void SerializeFromP3d(const str& fileName, const CvProtoBuf::Effect& message) override;

    void SetMaterial(const TMaterial& material) { Update(mMaterial, material); }
    const TMaterial& GetMaterial() const { return mMaterial; }
    // Marks nothing.
    void SetShadeMode(EShadeMode mode) { mShadeMode = mode; }
    EShadeMode GetShadeMode() const { return mShadeMode; }
    // Sets the colour and makes it this effect's own.
    void SetAmbientColor(const TColor& color);
    const TColor& GetAmbientColor() const { return mAmbientColor; }
    bool HasOwnAmbient() const { return mOwnAmbient; }
    void SetLight(int slot, const TLight& light);
    const TLight& GetLight(int slot) const { return mLights[size_t(slot)]; }

protected:
    T3dEffect();

private:
    void UpdateAmbientColor(const TColor& color);

    TMaterial mMaterial;
    std::array<TLight, kLights> mLights;
    TColor mAmbientColor;
    bool mOwnAmbient = false;
    EShadeMode mShadeMode = kShadeSmooth;
};

} // namespace CV50
