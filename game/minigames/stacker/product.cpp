// TFHStackerProduct: both sprites centred on the product's position, the outline one layer
// below the picture.
#include "minigames/stacker/product.h"

#include "framework/content_number.h"
#include "framework/fx_support.h"
#include "framework/math.h"
#include "minigames/mg_data.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <algorithm>
#include <vector>

using CV50::str;

// Implements a product from its XML kind to its fall. The constructor makes two sprites, reads the
// kind through Init and adds the sprites to the holder, where they stay until the destructor
// removes them. SetPosition keeps sprites, box and position in step, and Update falls through it
// and fades the outline. ParsePoly empties the polygon before reading, so missing points leave no
// earlier outline behind.
void ParsePoly(Poly& poly, const TiXmlElement* element, const char* name)
{
    poly.Clear();
    const std::vector<CV50::TVec2> points = contentNumber::PointList(element, name);
    if (points.empty())
        return;
    poly.BeginUpdate();
    for (const CV50::TVec2& point : points)
        poly.AddPoint(point);
    poly.EndUpdate();
}

TFHStackerProduct::TFHStackerProduct(const TiXmlElement* type, bool bad) : mBad(bad)
{
    mSprite = CV50::TSprite::Create(0, nullptr);
    mOutline = CV50::TSprite::Create(0, nullptr);
    mSprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    mOutline->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    // mHighlight starts at 0, so the outline is invisible until SetHightlighted raises the target
    // and Update fades it in.
    mOutline->GetDrawSpec().mAlpha = mHighlight;
    Init(type);
    fx::AddSprite(mSprite);
    fx::AddSprite(mOutline);
}

TFHStackerProduct::~TFHStackerProduct()
{
    fx::RemoveSprite(mSprite);
    fx::RemoveSprite(mOutline);
}

void TFHStackerProduct::ReadNumbers(const TiXmlElement* type, unsigned& power, Poly& box)
{
    power = unsigned(contentNumber::Int(type, "power", contentNumber::kSmallCount, 1, contentNumber::eOutOfRange::kClamp));
    ParsePoly(box, type, "bbox");
}

void TFHStackerProduct::Init(const TiXmlElement* type)
{
    ReadNumbers(type, mPower, mLocalBox);
    // mLocalBox stays relative to the product's position; mBox is the copy that moves with it and
    // that HitTest uses.
    mBox = mLocalBox;
    mBox.Translate(mPos);
    mPicture = mg::Attribute(type, "picture");
    // Without a picture name the sprite is hidden and no texture is asked for; the outline below
    // follows the same rule.
    if (mPicture.bytes() == 0)
        mSprite->SetVisible(false);
    else
        mSprite->SetTexture(fx::Texture(mPicture, false));
    const str outline = mg::Attribute(type, "outline");
    if (outline.bytes() == 0)
        mOutline->SetVisible(false);
    else
        mOutline->SetTexture(fx::Texture(outline, false));
}

void TFHStackerProduct::SetLayer(int layer)
{
    mSprite->SetLayer(layer);
    mOutline->SetLayer(layer - 1);
    mLayer = layer;
}

void TFHStackerProduct::SetPosition(const CV50::TVec2& position)
{
    for (const auto* sprite : {&mSprite, &mOutline}) {
        (*sprite)->GetDrawSpec().mMatrix.m[2][0] = position.x;
        (*sprite)->GetDrawSpec().mMatrix.m[2][1] = position.y;
    }
    // The box moves by the difference, so mPos must still hold the old position here: from (100,
    // 50) to (100, 58) it shifts by (0, 8). Assigning mPos first would leave the box behind.
    mBox.Translate(position - mPos);
    mPos = position;
}

bool TFHStackerProduct::HitTest(const Poly& poly) const
{
    return Math::IntersectPolygons(mBox, poly);
}

void TFHStackerProduct::Update(float dt)
{
    SetPosition(mPos + CV50::TVec2(0.0f, dt * mSpeed));
    // At speed 10 a full fade takes 0.1 s: with dt 0.02 the step is 0.2, so five updates. The min
    // and max below stop it at the target instead of swinging past.
    const float step = dt * kHighlightSpeed;
    if (mHighlight < mHighlightTarget)
        mHighlight = std::min(mHighlight + step, mHighlightTarget);
    else if (mHighlight > mHighlightTarget)
        mHighlight = std::max(mHighlight - step, mHighlightTarget);
    mOutline->GetDrawSpec().mAlpha = mHighlight;
}
