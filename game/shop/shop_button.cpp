// TSHShopButton: states 0 normal, 1 highlighted (icon and texts lifted by (1, 2)), 2 pressed,
// 3 disabled. A disabled button under the mouse stays grey, previews its upgrade and takes no
// press.
#include "shop/shop_button.h"

#include "framework/audio_manager.h"
#include "framework/content_number.h"
#include "framework/math.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "shop/shop_file.h"
#include "shop/shop_object.h"
#include "shop/shop_sprites.h"
#include "shop/upgrades.h"
#include "text/text_graphic.h"

#include <tinyxml.h>

using CV50::str;

namespace {

constexpr const char* kFont = "fonts/vagrounded.mvec";
constexpr const char* kMarkup = "<b><outline color='000000' size='1'>%d</b>";
constexpr unsigned kTextFlags = CV50::TTextGraphic::kCenter | CV50::TTextGraphic::kVCenter;
constexpr int kIconLayer = 1, kCostLayer = 2, kNewLayer = 4;
const CV50::TColor kCostColor(1, 1, 0, 1);
const CV50::TColor kDisabledCostColor(0.5f, 0.5f, 0.5f, 1);
const CV50::TVec2 kLift(-1, -2);

void Play(const char* sound)
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(str(sound));
}

// A text box centred on the point. The sprite text lays its text out from the middle of its
// box, so the box handed to it is the wanted one moved up and left by half its size.
void SetBox(TSpriteText& text, CV50::TVec2 const& centre, unsigned width, unsigned height)
{
    // With a centre x of 100 and a width of 60 the wanted box runs from 70 to 130; moved left by
    // half its width it runs from 40 to 100, which is what these lines set.
    text.mLeft = contentNumber::ToInt(double(centre.x) - double(width));
    text.mTop = contentNumber::ToInt(double(centre.y) - double(height));
    text.mRight = text.mLeft + int(width);
    text.mBottom = text.mTop + int(height);
}

} // namespace

// The sprites are made in the initialiser list because Init already fills the texts and places the
// icon. The icon and both texts hang under the root, so showing, hiding or layering the button
// goes through the root alone.
TSHShopButton::TSHShopButton(int id, bool newMark)
    : mId(id), mNewMark(newMark), mRoot(CV50::TSprite::Create(kRootLayer, nullptr)),
      mNewText(TSpriteText::Create(kNewLayer)), mIcon(CV50::TSprite::Create(kIconLayer, nullptr)),
      mCostText(TSpriteText::Create(kCostLayer))
{
    Init();
    mRoot->AddChild(mIcon);
    mRoot->AddChild(mCostText);
    mRoot->AddChild(mNewText);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddChild(mRoot);
    if (!mNewMark)
        mNewText->SetVisible(false);
    // Has to follow Init, which loads the frames, icons and colours that SetState applies. As
    // mState starts at kUnset, this first call is not taken for a repeat and does set the
    // textures.
    SetState(kNormal);
}

TSHShopButton::~TSHShopButton()
{
    // Takes the root out of the global holder, which would otherwise go on holding the sprite of a
    // deleted button; the icon and the texts go with it.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChild(mRoot);
}

void TSHShopButton::Init()
{
    const TiXmlElement* shop = shopfile::Root();
    const TiXmlElement* element = shopfile::Upgrade(mId);
    if (shop) {
        if (const TiXmlElement* bbox = shop->FirstChildElement("button_bbox"))
            mHitArea.Load(bbox);
        else
            shopfile::ReportMissing(shopfile::FileName(), str("button_bbox"));
    }
    // An upgrade the file lacks is not sold.
    mCost = shopfile::Cost(element);
    // The file holds a label, which the string table turns into the description. Without a label
    // the description stays empty and no lookup is made.
    const str hint = shopfile::Text(element, "hint_label");
    mDescription = hint.bytes() ? shopfile::String(hint) : str();
    mIconOffset = CV50::TVec2(shopfile::Float(shop, "button_icon_off_x", contentNumber::kCoordinate), shopfile::Float(shop, "button_icon_off_y", contentNumber::kCoordinate));
    mCostOffset = CV50::TVec2(shopfile::Float(shop, "button_cost_off_x", contentNumber::kCoordinate), shopfile::Float(shop, "button_cost_off_y", contentNumber::kCoordinate));
    mNewOffset = CV50::TVec2(shopfile::Float(shop, "button_new_off_x", contentNumber::kCoordinate), shopfile::Float(shop, "button_new_off_y", contentNumber::kCoordinate));

    TResourceManager* resources = TResourceManager::GetInstance();
    const bool decorative = IsDecorative();
    // Indexed by eState, like mIcons and mCostColors. Decorative and ordinary upgrades share the
    // disabled frame.
    const char* frames[4] = {decorative ? "ui/buttons/shop_frame_dec" : "ui/buttons/shop_frame",
                             decorative ? "ui/buttons/shop_frame_dec_a" : "ui/buttons/shop_frame_a",
                             decorative ? "ui/buttons/shop_frame_dec_p" : "ui/buttons/shop_frame_p",
                             "ui/buttons/shop_frame_dis"};
    // Guards the catalogue's arrays: an id outside them gets empty icon names instead of a read
    // past the end.
    const bool known = mId >= 0 && mId < TSHUpgrades::kUpgrades;
    mIconName = known ? TSHUpgrades::msIconTextures[mId] : str();
    // The four states run from kNormal to kDisabled. kUnset is 4 and has no entry, which is why
    // SetState refuses it.
    for (size_t state = 0; state < 4; ++state) {
        const str icon = state == kDisabled ? (known ? TSHUpgrades::msIconDisTextures[mId] : str()) : mIconName;
        mFrames[state] = resources ? resources->GetTexture(str(frames[state]), false) : nullptr;
        mIcons[state] = shopfile::Picture(icon);
        mCostColors[state] = state == kDisabled ? kDisabledCostColor : kCostColor;
    }
    mCostText->mText = CV50::TTextGraphic::Create(str::getFormatted(str(kMarkup), mCost), int(mTextWidth),
                                                  int(mTextHeight), kTextFlags, str(kFont), 19, kCostColor);
    const str mark = str("<b><outline color='000000' size='1'>") + shopfile::String(str("new_upgrade_mark")) +
                     str("</b>");
    mNewText->mText = CV50::TTextGraphic::Create(mark, int(mTextWidth), int(mTextHeight), kTextFlags, str(kFont), 14,
                                                 kCostColor);
    // The icon is placed by its offset alone, being relative to the root, while the text boxes
    // take the button's position as well.
    shopsprites::Place(*mIcon, mIconOffset);
    SetItemsPosition(mPosition);
}

void TSHShopButton::SetState(int state)
{
    // A repeated state costs nothing, so Update may call this every frame.
    if (state == mState || state < kNormal || state > kDisabled)
        return;
    mState = state;
    mRoot->SetTexture(mFrames[size_t(state)]);
    mIcon->SetTexture(mIcons[size_t(state)]);
    mCostText->SetColor(mCostColors[size_t(state)]);
    const bool lifted = state == kHighlighted;
    shopsprites::Place(*mIcon, lifted ? mIconOffset + kLift : mIconOffset);
    SetItemsPosition(lifted ? mPosition + kLift : mPosition);
    // Only kDisabled sets the flag and only kNormal clears it. Highlighted and pressed leave it
    // alone, so Update can tell a grey button from one that is merely at rest. To enable a button
    // again, its owner has to set kNormal.
    if (state == kDisabled)
        mDisabled = true;
    else if (state == kNormal)
        mDisabled = false;
}

void TSHShopButton::Update(float /*dt*/)
{
    // Pressed comes before hovered. The sound plays on the change into the pressed state only, and
    // the scene object keeps the state it last had.
    if (mPressed) {
        if (mState != kPressed)
            Play("audio/sfx/shop/click_upg_button.ogg");
        SetState(kPressed);
    } else if (mHovered) {
        if (!mWasHovered)
            Play("audio/sfx/shop/activate_upg_button.ogg");
        // A grey upgrade stays grey under the mouse: only what the cash covers lights up.
        SetState(mDisabled ? kDisabled : kHighlighted);
        if (mObject)
            mObject->SetState(TSHShopObject::kHighlighted);
    } else {
        SetState(mDisabled ? kDisabled : kNormal);
        if (mObject)
            mObject->SetState(TSHShopObject::kIdle);
    }
    // Kept for the next update, where the hover sound plays only if the mouse was not over the
    // button before. It is set in every branch, so letting go of a press over the button does not
    // play that sound again.
    mWasHovered = mHovered;
}

bool TSHShopButton::HitTest(CV50::TPoint const& point, CV50::TDrawSpec const& /*spec*/)
{
    // The hit area is drawn around the button's own origin: with the button at (200, 100), the
    // point (210, 120) is tested as (10, 20).
    const CV50::TVec2 local(float(point.x) - mPosition.x, float(point.y) - mPosition.y);
    mHovered = !mBlocked && mRoot->IsVisible() && Math::PointInPolygon(local, mHitArea);
    // Dragging off the button cancels the press, so coming back and letting go there is no click.
    if (!mHovered)
        mPressed = false;
    return mHovered;
}

bool TSHShopButton::MouseDown()
{
    // Relies on the hover flag of the last HitTest, so the list has to test the point before it
    // passes the press on.
    mPressed = mHovered && !mDisabled;
    return mPressed;
}

bool TSHShopButton::MouseUp()
{
    // Read before the press is cleared; a second release without a new press therefore returns
    // false.
    const bool clicked = mHovered && mPressed;
    mPressed = false;
    return clicked;
}

void TSHShopButton::SetPosition(CV50::TVec2 const& position)
{
    mPosition = position;
    shopsprites::Place(*mRoot, position);
    // The icon follows the root, but the text boxes hold absolute coordinates and must be set
    // again, with the lift if the button is highlighted.
    SetItemsPosition(mState == kHighlighted ? position + kLift : position);
}

void TSHShopButton::SetItemsPosition(CV50::TVec2 const& position)
{
    SetBox(*mCostText, position + mCostOffset, mTextWidth, mTextHeight);
    SetBox(*mNewText, position + mNewOffset, mTextWidth, mTextHeight);
}

void TSHShopButton::SetLayer(int layer)
{
    mRoot->SetLayer(layer, false);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

void TSHShopButton::Show()
{
    mRoot->SetVisible(true);
}

void TSHShopButton::Hide()
{
    mRoot->SetVisible(false);
}

void TSHShopButton::HideTexts()
{
    // Hides the two text sprites themselves. Show only touches the root, so a group that hides and
    // shows its extras does not bring their texts back.
    mNewText->SetVisible(false);
    mCostText->SetVisible(false);
}

bool TSHShopButton::IsDecorative() const
{
    return TSHUpgrades::IsDecorative(mId);
}

bool TSHShopButton::IsVisible() const
{
    return mRoot->IsVisible();
}
