// TImage: the window that shows one picture (window type "Bitmap"), scaled, with an alpha,
// flipped or turned a quarter. Its size follows the picture: setting a texture resizes the
// window to the texture's size times the scale.
#pragma once
#include "ui/window.h"
#include "ui/window_registry.h"

#include <memory>

namespace CV50 {

class TTexture;

class TImage : public TWindow {
public:
    TImage();
    ~TImage() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TImage"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    void Init(TWindowStyle& style) override;
    void Draw() override;

    void SetTexture(const std::shared_ptr<TTexture>& texture, float scale);
    bool SetBitmap(std::shared_ptr<TTexture> const& texture, float scale) override
    {
        SetTexture(texture, scale);
        return true;
    }
    const std::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
    void SetRotate(bool rotate);
    void SetAlpha(float alpha);
    void SetDrawFlags(uint32_t flags);
    float GetScale() const { return mScale; }

    // The "autoscale" factor: a picture fills the display by height when that enlarges it,
    // else by width (1 for a picture without width).
    static float AutoScale(unsigned width, unsigned height, unsigned displayWidth, unsigned displayHeight);

private:
    void FitToTexture();

    std::shared_ptr<TTexture> mTexture;
    float mScale = 1;
    float mAlpha = 1;
    uint32_t mDrawFlags = 0;
    bool mRotate = false;
};

TWindow* TImageDynamicCreate();

// The Lua verbs of images (image_lua.cpp).
std::span<const TWindowVerb> qnImageVerbs();

} // namespace CV50
