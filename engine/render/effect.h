// TEffect, TBasicEffect, T2dEffect: the render state that goes with a draw call (blending,
// culling, depth, colour and alpha write, alpha test, and for the basic kinds a texture with its
// filtering and addressing). The renderer asks the current effect whether it changed (CheckDirty),
// lets each effect of its chain Commit to the back end and draws once per effect. Effects are read
// from and written to the p3d container's effect messages (effect.proto); the 3D effect is in
// render/effect_3d.h, toon shading in render/effect_toon.h.
#pragma once
#include "core/class_id.h"
#include "render/draw_spec.h"
#include "render/effect_modes.h"
#include "render/texture.h"
#include "render/vertex_set.h"

#include <cstdint>
#include <memory>

namespace CvProtoBuf {
class Effect;
}

namespace CV50 {

class TRendererData;
class TRendererImpl;

class TEffect : public std::enable_shared_from_this<TEffect> {
public:
    using EBlendMode = CV50::EBlendMode;
    using ECullMode = CV50::ECullMode;

    virtual ~TEffect() = default;

    static TClassId ClassId();
    virtual const char* GetTypeName() const { return "TEffect"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual bool _IsKindOf(TClassId id) const { return IsKindOf(id); }
    template <class T>
    std::shared_ptr<T> GetCast()
    {
        return IsKindOf(T::ClassId()) ? std::static_pointer_cast<T>(shared_from_this()) : nullptr;
    }

    // The effect a p3d effect message describes, chosen by the parts it has; empty when it
    // has none, only a basic part, or an inking part before the maker is installed (the last
    // two are reported).
    static std::shared_ptr<TEffect> Create(const str& fileName, const CvProtoBuf::Effect& message);
    static std::shared_ptr<TEffect> Create();
    // The inking effect's class lives with the 3D models, above the renderer: that code
    // installs how to make one, so that p3d messages with an inking part can be read.
    using TMaker = std::shared_ptr<TEffect> (*)();
    static void InstallInkingEffectMaker(TMaker maker) { msInkingEffectMaker = maker; }

    // A new effect of the same class with the same state; the next effect and the texture
    // are shared.
    virtual std::shared_ptr<TEffect> Clone() const;

    // Sends the state to the back end; true when the renderer draws the geometry, false when
    // this effect's Draw draws the pass.
    virtual bool Commit(TRendererImpl* impl, TRendererData* data);
    // Draws one pass itself; nothing here.
    virtual void Draw(TRendererData* data, EDrawType type, const TVertexSet& set, const unsigned short* indices,
                      unsigned count)
    {
    }
    // True once after the state of this effect or a later one in the chain changed.
    virtual bool CheckDirty();
    // Cull mode 3 with depth test and write on.
    virtual void Set3dDefaults();
    virtual std::shared_ptr<TTexture> GetTexture() { return {}; }
    // Writes this effect (and its chain) into the message; SerializeFromP3d reads it back.
    virtual void CopyToP3dEffect(CvProtoBuf::Effect& message) const;
    virtual void SerializeFromP3d(const str& fileName, const CvProtoBuf::Effect& message);

    // The alpha test becomes 0 for opaque and copy, 1 for every other mode.
    void SetBlendMode(EBlendMode mode);
    EBlendMode GetBlendMode() const { return mBlendMode; }
    void SetCullMode(ECullMode mode) { Update(mCullMode, mode); }
    ECullMode GetCullMode() const { return mCullMode; }
    bool GetColorWrite() const { return mColorWrite; }
    bool GetAlphaWrite() const { return mAlphaWrite; }
    bool GetZBufferTest() const { return mZTest; }
    bool GetZBufferWrite() const { return mZWrite; }
    void SetColorWrite(bool on) { Update(mColorWrite, on); }
    void SetAlphaWrite(bool on) { Update(mAlphaWrite, on); }
    void SetZBufferTest(bool on) { Update(mZTest, on); }
    void SetZBufferWrite(bool on) { Update(mZWrite, on); }
    void SetAlphaTest(uint8_t reference) { Update(mAlphaTest, reference); }
    uint8_t GetAlphaTest() const { return mAlphaTest; }
    void SetNext(const std::shared_ptr<TEffect>& next) { Update(mNext, next); }
    const std::shared_ptr<TEffect>& GetNext() const { return mNext; }

protected:
    TEffect() = default;
    TEffect(const TEffect&) = default;
    TEffect& operator=(const TEffect&) = delete;

    void MarkDirty() { mDirty = true; }
    // Copies the value and marks the effect dirty only when it differs.
    template <class T>
    void Update(T& field, const T& value)
    {
        if (field != value) {
            field = value;
            mDirty = true;
        }
    }

private:
    static TMaker msInkingEffectMaker;

    std::shared_ptr<TEffect> mNext;
    EBlendMode mBlendMode = kBlendNormal;
    ECullMode mCullMode = kCullNone;
    bool mColorWrite = true;
    bool mAlphaWrite = true;
    bool mZTest = false;
    bool mZWrite = false;
    uint8_t mAlphaTest = 1;
    // A new effect has never been committed, so it starts dirty.
    bool mDirty = true;
};

class TBasicEffect : public TEffect {
public:
    using EFilteringMode = CV50::EFilteringMode;
    using ETextureMapMode = CV50::ETextureMapMode;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TBasicEffect"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TEffect::IsKindOf(id); }

    bool Commit(TRendererImpl* impl, TRendererData* data) override;
    // Wrapping addresses, then the plain effect's defaults.
    void Set3dDefaults() override;
    std::shared_ptr<TTexture> GetTexture() override { return mTexture; }
    void CopyToP3dEffect(CvProtoBuf::Effect& message) const override;
    void SerializeFromP3d(const str& fileName, const CvProtoBuf::Effect& message) override;

    // The texture is bound by the renderer per draw: changing it marks nothing.
    void SetTexture(const std::shared_ptr<TTexture>& texture) { mTexture = texture; }
    const std::shared_ptr<TTexture>& GetTextureRef() const { return mTexture; }
    void SetFilteringMode(EFilteringMode mode) { Update(mFiltering, mode); }
    EFilteringMode GetFilteringMode() const { return mFiltering; }
    ETextureMapMode GetTextureMapModeU() const { return mMapU; }
    ETextureMapMode GetTextureMapModeV() const { return mMapV; }
    void SetTextureMapMode(ETextureMapMode u, ETextureMapMode v)
    {
        Update(mMapU, u);
        Update(mMapV, v);
    }

protected:
    TBasicEffect() = default;

private:
    std::shared_ptr<TTexture> mTexture;
    EFilteringMode mFiltering = kFilterLinear;
    ETextureMapMode mMapU = kTexMapClamp;
    ETextureMapMode mMapV = kTexMapClamp;
};

class T2dEffect : public TBasicEffect {
public:
    static TClassId ClassId();
    const char* GetTypeName() const override { return "T2dEffect"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TBasicEffect::IsKindOf(id); }

    static std::shared_ptr<T2dEffect> Create();
    std::shared_ptr<TEffect> Clone() const override;
    // Marks the message's 2D part present, so that it reads back as a 2D effect.
    void CopyToP3dEffect(CvProtoBuf::Effect& message) const override;
};

} // namespace CV50
