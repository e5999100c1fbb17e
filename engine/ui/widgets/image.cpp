// TImage: reading its style, sizing to the picture and drawing it through the renderer.
#include "ui/widgets/image.h"

#include "core/platform.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "ui/style_ranges.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace CV50 {

namespace {

// Shows one picture in a window that takes its size from it. Init turns the style's entries into a
// texture name with loader options, a scale and draw flags, then passes the texture to SetTexture,
// which stores it and resizes the window through FitToTexture. Draw builds its sprite from the
// same stored texture, scale, alpha, flags and turn, so a setter only stores its value and asks
// for a repaint.
constexpr uint32_t kImageFlipHorizontal = 0x11;
constexpr uint32_t kImageFlipVertical = 0x12;
constexpr uint32_t kImageDrawFlags = 8;
constexpr float kImageQuarterTurn = 1.5707964f;

void ImageInvalidateScreen()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
}

} // namespace

TWindow* TImageDynamicCreate()
{
    return new TImage;
}

TClassId TImage::ClassId()
{
    // The factory function's address is different for each class, so it serves as the id without a
    // registry of numbers.
    return reinterpret_cast<TClassId>(&TImageDynamicCreate);
}

TImage::TImage()
{
    AddFlags(kWindowOpaque);
}

TImage::~TImage() = default;

void TImage::Init(TWindowStyle& style)
{
    str name = style.GetString(str("image"), str());
    const str mask = style.GetString(str("mask"), str());
    float scale = style.GetFloat(str("scale"), styleRange::kScale, 1);
    const bool alpha = style.GetBool(str("alpha"), false);
    const bool mipmap = style.GetBool(str("mipmap"), false);
    if (style.GetBool(str("hflip"), false))
        mDrawFlags |= kImageFlipHorizontal;
    if (style.GetBool(str("vflip"), false))
        mDrawFlags |= kImageFlipVertical;
    if (style.GetBool(str("rotate"), false))
        mRotate = true;

    // The texture loader reads its options from the name.
    if (alpha) {
        // With both options on, a name "pic" becomes "pic?alpha,mipmap,", and the question mark
        // appears once.
        name += "?alpha,";
        RemoveFlags(kWindowOpaque);
    }
    if (mipmap)
        name += alpha ? "mipmap," : "?mipmap,";

    std::shared_ptr<TTexture> texture;
    if (mask.bytes() > 0 && name.bytes() > 0) {
        texture = TTexture::GetMerged(name, mask);
    } else if (name.bytes() > 0) {
        texture = TTexture::Get(name);
        if (texture && texture->HasAlpha())
            RemoveFlags(kWindowOpaque);
    }

    // A style scale other than 1 wins over "autoscale".
    if (texture && scale == 1 && style.GetBool(str("autoscale"), false)) {
        unsigned width = 0, height = 0;
        if (TPlatform* platform = TPlatform::GetInstance())
            platform->GetDisplay(&width, &height, nullptr);
        scale = AutoScale(texture->GetWidth(), texture->GetHeight(), width, height);
    }
    SetTexture(texture, scale);
    TWindow::Init(style);
}

float TImage::AutoScale(unsigned width, unsigned height, unsigned displayWidth, unsigned displayHeight)
{
    const float sx = width ? float(displayWidth) / float(width) : 1;
    const float sy = height ? float(displayHeight) / float(height) : 0;
    // On a 1024 by 768 display a 1600 by 600 picture gets 768 / 600 = 1.28; a 1600 by 1200 one has
    // sy 0.64, so the width decides and gives 0.64.
    return height && sy > 1 ? sy : sx;
}

void TImage::Draw()
{
    if (!mTexture)
        return;
    TBegin2d scope;
    TDrawSpec spec(TVec2(0, 0), mAlpha, mScale, mDrawFlags | kImageDrawFlags);
    if (mRotate) {
        // Turned a quarter clockwise, the picture's left edge becomes the window's top; with
        // row vectors and y down the turn maps (x, y) to (-y, x), so the picture moves right
        // by its scaled height to land in the window.
        spec.mMatrix.m[2][0] = float(mTexture->GetHeight()) * mScale;
        spec.mMatrix.m[2][1] = 0;
        // For a 200 by 100 picture at scale 1, corner (0, 0) lands at (100, 0) and (0, 100) at (0,
        // 0), which fits the 100 by 200 window of FitToTexture.
        spec.mMatrix.Rotate(kImageQuarterTurn);
    }
    mTexture->DrawSprite(spec);
}

void TImage::SetTexture(const std::shared_ptr<TTexture>& texture, float scale)
{
    mTexture = texture;
    mScale = scale;
    // Texture and scale must be stored before this call, which computes the size from both.
    FitToTexture();
    ImageInvalidateScreen();
}

void TImage::SetRotate(bool rotate)
{
    if (rotate != mRotate) {
        mRotate = rotate;
        FitToTexture();
    }
    ImageInvalidateScreen();
}

void TImage::SetAlpha(float alpha)
{
    mAlpha = alpha;
    // Only a picture without alpha of its own, drawn at full alpha, covers what lies behind it.
    SetFlag(kWindowOpaque, alpha == 1 && mTexture && !mTexture->HasAlpha());
    ImageInvalidateScreen();
}

void TImage::SetDrawFlags(uint32_t flags)
{
    // The whole set is replaced, including flips that Init took from the style; Draw adds its own
    // fixed flag.
    mDrawFlags = flags;
    ImageInvalidateScreen();
}

void TImage::FitToTexture()
{
    // Without a texture the window keeps its last size.
    if (!mTexture)
        return;
    // Adding a half rounds to the nearest pixel: 75 at scale 0.5 gives 38.
    const auto width = unsigned(float(mTexture->GetWidth()) * mScale + 0.5f);
    const auto height = unsigned(float(mTexture->GetHeight()) * mScale + 0.5f);
    if (mRotate)
        SetWindowSize(height, width);
    else
        SetWindowSize(width, height);
}

} // namespace CV50
