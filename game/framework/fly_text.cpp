// TFHFlyText: the text box sits 120 pixels left of and 100 above the curves' point, whatever
// the box size.
#include "framework/fly_text.h"

#include "framework/bezier_function_union.h"
#include "framework/fx_support.h"
#include "framework/sprite_text.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "render/draw_spec.h"

#include <algorithm>

namespace {
constexpr unsigned kTextFlags = CV50::TTextGraphic::kCenter | CV50::TTextGraphic::kVCenter;
constexpr const char* kFont = "fonts/vagrounded.mvec";
constexpr unsigned kLineHeight = 20;
constexpr int kBoxShiftX = 120;
constexpr int kBoxShiftY = 100;
} // namespace

// Negative sizes are raised to 0 before the cast because converting a negative float to unsigned
// is undefined in C++.
TFHFlyText::TFHFlyText(int layer, const CV50::str& text, const CV50::TVec2& anchor, const CV50::str& curveFile,
                       const CV50::TVec2& boxSize)
    : mAnchor(anchor), mWidth(unsigned(std::max(boxSize.x, 0.0f))), mHeight(unsigned(std::max(boxSize.y, 0.0f)))
{
    TStorage<TFHFlyText>::Add(this);
    mCurves = fx::StartCurves(curveFile);
    mSprite = TSpriteText::Create(layer);
    mSprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    fx::AddSprite(mSprite);
    // Black unless the mark-up colours it; opaque, since the layout's colour alpha scales the
    // text and the sprite's alpha does the fading.
    mSprite->mText = CV50::TTextGraphic::Create(text, int(mWidth), int(mHeight), kTextFlags, CV50::str(kFont),
                                                kLineHeight, CV50::TColor(0, 0, 0, 1));
}

TFHFlyText::~TFHFlyText()
{
    fx::RemoveSprite(mSprite);
}

void TFHFlyText::Update()
{
    const float dt = fx::GameTick();
    // Moves on before the curves are read, so the first frame already shows the values one tick
    // in.
    if (mCurves)
        mCurves->Advance(dt);
    // A missing curve reads as 0: without "off_x" or "off_y" the text stays at its anchor on that
    // axis, and without "alpha" it is invisible.
    auto curve = [this](const char* name) { return mCurves ? mCurves->getValue(CV50::str(name), 0.0f) : 0.0f; };
    const float x = mAnchor.x + curve("off_x");
    const float y = mAnchor.y + curve("off_y");
    mAlpha = curve("alpha");
    const int halfWidth = int(mWidth / 2);
    const int halfHeight = int(mHeight / 2);
    // With the anchor (512, 334), a box of 300 by 200 and offsets of 0, the box spans 242 to 542
    // across and 134 to 334 down. Odd sizes lose a pixel, as the halves are whole numbers.
    mSprite->mLeft = int(x - float(halfWidth)) - kBoxShiftX;
    mSprite->mTop = int(y - float(halfHeight)) - kBoxShiftY;
    mSprite->mRight = int(x + float(halfWidth)) - kBoxShiftX;
    mSprite->mBottom = int(y + float(halfHeight)) - kBoxShiftY;
    mSprite->GetDrawSpec().mAlpha = mAlpha;
    // Without curves nothing would ever end the text, so it asks for removal on its first update.
    if (!mCurves || mCurves->IsComplete())
        TStorage<TFHFlyText>::RequestRemove(this);
}

void TFHFlyText::ShowMessage(const char* key)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    const CV50::str text = platform && platform->IsStringTableLoaded()
                               ? platform->GetStringTable()->GetString(CV50::str(key))
                               : CV50::str(key);
    // No pointer is kept: the constructor enters the text in TStorage, whose Update pass moves it
    // and deletes it once it has asked for removal.
    new TFHFlyText(kMessageLayer, text, CV50::TVec2(512, 334), CV50::str("config/curves/fx_message.xml"),
                   CV50::TVec2(300, 200));
}
