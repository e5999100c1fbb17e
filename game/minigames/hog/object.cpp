// TFHHogObject: the sprite is made before the attributes are read, so a missing picture only
// hides it.
#include "minigames/hog/object.h"

#include "framework/content_number.h"
#include "framework/fx_support.h"
#include "framework/sprite_holder.h"
#include "minigames/mg_data.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

// Reads one scene object from its level element and builds the sprite that mirrors it: the
// position goes into the translation row of the draw matrix, the layer and visibility into the
// sprite itself. The setters change field and sprite together, so neither may be written alone.
// The constructor hands the sprite over to be drawn, and the destructor has to take it back out.
TFHHogObject::TFHHogObject(const TiXmlElement* element)
    : mPos(mg::FloatAttribute(element, "pos_x", contentNumber::kCoordinate), mg::FloatAttribute(element, "pos_y", contentNumber::kCoordinate)),
      mLayer(mg::IntAttribute(element, "layer", contentNumber::kLayer)), mEnabled(mg::IntAttribute(element, "enabled", contentNumber::kFlag) == 1),
      mVisible(mg::IntAttribute(element, "visible", contentNumber::kFlag) == 1), mPicture(mg::Attribute(element, "picture")),
      mLabel(mg::Attribute(element, "label")), mBounds(sMgHitBounds::FromList(element, "bbox"))
{
    mSprite = CV50::TSprite::Create(0, nullptr);
    mSprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    if (mPicture.bytes())
        mSprite->SetTexture(fx::Texture(mPicture, false));
    mSprite->SetVisible(mVisible && mPicture.bytes());
    // The fields already hold these values; the calls carry them over to the new sprite.
    SetPosition(mPos);
    SetLayer(mLayer);
    fx::AddSprite(mSprite);
}

TFHHogObject::~TFHHogObject()
{
    fx::RemoveSprite(mSprite);
}

void TFHHogObject::SetLayer(int layer)
{
    mLayer = layer;
    mSprite->SetLayer(layer);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

void TFHHogObject::SetPosition(const CV50::TVec2& position)
{
    mPos = position;
    mSprite->GetDrawSpec().mMatrix.m[2][0] = position.x;
    mSprite->GetDrawSpec().mMatrix.m[2][1] = position.y;
}

void TFHHogObject::SetHitted()
{
    // HitTest reads mVisible, not the sprite, so hiding the sprite alone would leave the object
    // clickable.
    mEnabled = mVisible = false;
    mSprite->SetVisible(false);
}
