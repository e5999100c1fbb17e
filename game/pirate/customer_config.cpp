// TPSCustomer: the kind's configuration and pictures, read once by Init.
#include "pirate/customer.h"

#include "framework/utils.h"
#include "pirate/config.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "restaurant/level_sources.h"

#include <tinyxml.h>

namespace {

constexpr const char* kCustomersFile = levelSources::kShipGuests.mFile;
constexpr const char* kBoxesFile = levelSources::kShipGuestBoxes.mFile;
// A missing interval element is reported and leaves the interval at 0 s.
void LoadInterval(sTimeInterval& interval, const TiXmlElement* kind, const char* name)
{
    interval = sTimeInterval();
    if (const TiXmlElement* element = PSConfig::Required(kCustomersFile, kind, CV50::str(name)))
        interval.load(element);
}

} // namespace

CV50::str TPSCustomer::ElementName(int kind)
{
    return CV50::str::getFormattedUnsafe("customer%02d", kind + 1);
}

CV50::str TPSCustomer::Folder(int kind)
{
    return CV50::str::getFormattedUnsafe(kind > 8 ? "customers/%d/" : "customers/0%d/", kind + 1);
}

void TPSCustomer::Init()
{
    const TiXmlElement* root = PSConfig::Root(kCustomersFile, levelSources::kShipGuests.mRoot);
    const CV50::str name = ElementName(mType);
    // A missing kind is reported once; its intervals and values then read as 0.
    const TiXmlElement* kind = PSConfig::Required(kCustomersFile, root, name);

    ReadRules(root, kind, {PSConfig::Float, PSConfig::Int, PSConfig::Layer, LoadInterval});
    if (mType == kBig) {
        // The hearts, a child of the body, keep their size.
        TUtils::SetSpriteScale(mBody.get(), kBigScale);
        TUtils::SetSpriteScale(mLegs.get(), kBigScale);
        TUtils::SetSpriteScale(mMood.get(), 1.0f / kBigScale);
    }

    const TiXmlElement* boxes = PSConfig::Required(kBoxesFile, PSConfig::Root(kBoxesFile, levelSources::kShipGuestBoxes.mRoot), name);
    mBBoxStand = sBounds();
    mBBoxSit = sBounds();
    InitBBox(PSConfig::Required(kBoxesFile, boxes, CV50::str("bbox_stand")), mBBoxStand);
    InitBBox(PSConfig::Required(kBoxesFile, boxes, CV50::str("bbox_sit")), mBBoxSit);

    LoadLooks(Folder(mType), true);
    mSteamLeft->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    PSSprites::Place(*mSteamLeft, CV50::TVec2(-mSteamOff.x, mSteamOff.y));
    PSSprites::Place(*mSteamRight, mSteamOff);
}
