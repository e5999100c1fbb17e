// TEffect, TBasicEffect, T2dEffect: the render state that goes with a draw call (blending,
// culling, depth, colour and alpha write, alpha test, and for the basic kinds a texture with its
// filtering and addressing). The renderer asks the current effect whether it changed (CheckDirty),
// lets each effect of its chain Commit to the back end and draws once per effect. Only the 2D
// kinds are here; the 3D effects and the p3d glue come with the model code.
#pragma once
#include "core/class_id.h"
#include "render/draw_spec.h"
#include "render/effect_modes.h"
#include "render/texture.h"
#include "render/vertex_set.h"

#include <cstdint>
#include <memory>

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
    bool _IsKindOf(TClassId id) const { return IsKindOf(id); }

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
    virtual std::shared_ptr<TTexture> GetTexture() { return {}; }

    // The alpha test becomes 0 for opaque and copy, 1 for every other mode.
    void SetBlendMode(EBlendMode mode);
    EBlendMode GetBlendMode() const { return mBlendMode; }
    void SetCullMode(ECullMode mode) { Update(mCullMode, mode); }
    void SetColorWrite(bool on) { Update(mColorWrite, on); }
    void SetAlphaWrite(bool on) { Update(mAlphaWrite, on); }
    void SetZBufferTest(bool on) { Update(mZTest, on); }
    void SetZBufferWrite(bool on) { Update(mZWrite, on); }
    void SetAlphaTest(uint8_t reference) { Update(mAlphaTest, reference); }
    uint8_t GetAlphaTest() const { return mAlphaTest; }
    void SetNext(const std::shared_ptr<TEffect>& next) { Update(mNext, next); }
    const std::shared_ptr<TEffect>& GetNext() const { return mNext; }

protected:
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
    std::shared_ptr<TTexture> GetTexture() override { return mTexture; }

    // The texture is bound by the renderer per draw: changing it marks nothing.
    void SetTexture(const std::shared_ptr<TTexture>& texture) { mTexture = texture; }
    const std::shared_ptr<TTexture>& GetTextureRef() const { return mTexture; }
    void SetFilteringMode(EFilteringMode mode) { Update(mFiltering, mode); }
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
};

} // namespace CV50
