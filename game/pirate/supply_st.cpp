// TPSSupplySt.
#include "pirate/supply_st.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "pirate/sprites.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"

// Builds a supply box from its element of the supply file and lets it hand out one fixed item that
// never runs out. The constructor reads the item, bounds and picture, then places the box through
// its own setters and adds the sprite to the scene; the destructor takes it out again. SetItem
// pushes the item to the linked objects, and for the two centre codes AquireTansyItem turns the
// heroine's visit into such a push.
std::unique_ptr<TPSSupplySt> TPSSupplySt::Create(const CV50::str& name)
{
    const TiXmlElement* element =
        buildRead::Child(buildRead::Root(levelSources::kShipSupply.mFile, levelSources::kShipSupply.mRoot), name);
    return element ? std::make_unique<TPSSupplySt>(element) : nullptr;
}

TPSSupplySt::TPSSupplySt(const TiXmlElement* element)
{
    InitPointers(element);
    InitBBox(buildRead::Child(element, "bbox"), mBounds);
    mItem = sPSItemInfo(buildRead::Int(element, "item", buildRead::kItemCode));
    mSprite = CV50::TSprite::Create(0, PSSprites::Picture(element, "texture", true));
    mHighlight.AddCopy(*mSprite, CV50::TSprite::Create(1, PSSprites::Picture(element, "texture", false)));
    // This setter and SetLayer below use mSprite without a test, so the sprite has to be created
    // before them.
    SetPosition(buildRead::BoardPlace(element, "pos_x", "pos_y"));
    SetControlPoint(buildRead::Cell(element, "control_pnt_x", "control_pnt_y"));
    SetLayer(buildRead::Int(element, "layer", buildRead::kLayer, buildRead::Or{0}));
    fx::AddSprite(mSprite);
}

TPSSupplySt::~TPSSupplySt()
{
    fx::RemoveSprite(mSprite);
}

bool TPSSupplySt::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    // A locked box is never hit, wherever the point lies.
    return !mLocked && HitBBox(point, mPosition, mBounds);
}

void TPSSupplySt::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    PSSprites::Place(*mSprite, position);
}

void TPSSupplySt::SetLayer(int layer)
{
    mSprite->SetLayer(layer, false);
    TPSGameObject::SetLayer(layer + 1);
}

void TPSSupplySt::SetTint(CV50::TColor color)
{
    mSprite->GetDrawSpec().mColor = color;
}

void TPSSupplySt::HighLight(bool on)
{
    mHighlight.Switch(on);
}

void TPSSupplySt::Update(float dt)
{
    mHighlight.Update(dt);
}

bool TPSSupplySt::SetItem(sPSItemInfo)
{
    // In the loop the call stands before "&& allTook", so one refusal does not keep the item from
    // the objects after it; the other way round, the first false would stop the giving. With no
    // linked objects the answer is true.
    bool allTook = true;
    for (TPSGameObject* linked : mLinkedObjects)
        allTook = linked->SetItem(mItem) && allTook;
    return allTook;
}

bool TPSSupplySt::AquireTansyItem(sPSItemInfo&, sPSItemInfo&, bool checkOnly)
{
    // Neither hand record changes on any path. With checkOnly the cook is not asked either, so
    // replaying her visits places no orders.
    if (mItem.code != PSCode::kCentre1 && mItem.code != PSCode::kCentre2)
        return false;
    // The cook's answer does not matter: the heroine has placed her order.
    if (!checkOnly)
        SetItem(mItem);
    return true;
}
