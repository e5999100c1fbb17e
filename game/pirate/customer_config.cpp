// TPSCustomer: the kind's configuration and pictures, read once by Init.
#include "pirate/customer.h"

#include "framework/build_read.h"
#include "framework/utils.h"
#include "pirate/config.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "restaurant/level_sources.h"

namespace {

// A missing interval element is a fault and leaves the interval at 0 s.
void LoadInterval(sTimeInterval& interval, const TiXmlElement* kind, const char* name)
{
    // Cleared first, so nothing from an earlier read survives when the element is missing.
    interval = sTimeInterval();
    interval.load(buildRead::Child(kind, name));
}

} // namespace

// Kinds count from 0 and the elements from 1: kind 0 reads "customer01" and kind 9 "customer10".
CV50::str TPSCustomer::ElementName(int kind)
{
    return CV50::str::getFormattedUnsafe("customer%02d", kind + 1);
}

// The added zero keeps folder numbers at two digits: kind 8 gives "customers/09/" and kind 9
// "customers/10/".
CV50::str TPSCustomer::Folder(int kind)
{
    return CV50::str::getFormattedUnsafe(kind > 8 ? "customers/%d/" : "customers/0%d/", kind + 1);
}

void TPSCustomer::JudgeKind(int kind)
{
    using namespace levelSources;
    const TiXmlElement* element = buildRead::Child(buildRead::Root(kShipGuests.mFile, kShipGuests.mRoot),
                                                   ElementName(kind));
    // Each interval is read into a local that is then dropped. What counts is that the read goes
    // through the same LoadInterval as in Init, so a fault shows up here already.
    ForEachInterval(kind, [element](sTimeInterval TCustomerBase::*, const char* name) {
        sTimeInterval interval;
        LoadInterval(interval, element, name);
    });
    const TiXmlElement* boxes =
        buildRead::Child(buildRead::Root(kShipGuestBoxes.mFile, kShipGuestBoxes.mRoot), ElementName(kind));
    for (const char* box : {"bbox_stand", "bbox_sit"})
        buildRead::ClickArea(boxes, box);
}

// mType must be set before this call, since it picks the element, the scale and the picture
// folder.
void TPSCustomer::Init()
{
    using namespace levelSources;
    const TiXmlElement* root = buildRead::Root(kShipGuests.mFile, kShipGuests.mRoot);
    const CV50::str name = ElementName(mType);
    // A missing kind is a fault; its intervals and values then read as 0.
    const TiXmlElement* kind = buildRead::Child(root, name);

    // The shared rules do the reading, but with the ship's own readers passed in.
    ReadRules(root, kind, {PSConfig::Float, PSConfig::Int, PSConfig::Layer, LoadInterval});
    if (mType == kBig) {
        // The hearts, a child of the body, keep their size.
        TUtils::SetSpriteScale(mBody.get(), kBigScale);
        TUtils::SetSpriteScale(mLegs.get(), kBigScale);
        // 1 / 1.28 is 0.78125, which cancels the body's 1.28 exactly.
        TUtils::SetSpriteScale(mMood.get(), 1.0f / kBigScale);
    }

    const TiXmlElement* boxes = buildRead::Child(buildRead::Root(kShipGuestBoxes.mFile, kShipGuestBoxes.mRoot), name);
    // Both boxes are emptied first, so a second Init does not build on old bounds.
    mBBoxStand = sBounds();
    mBBoxSit = sBounds();
    InitBBox(buildRead::Child(boxes, "bbox_stand"), mBBoxStand);
    InitBBox(buildRead::Child(boxes, "bbox_sit"), mBBoxSit);

    LoadLooks(Folder(mType), true);
    // The left steam is the right one mirrored, so its x offset changes sign: an offset of (12,
    // -40) puts it at (-12, -40). The flag is added with |= to keep the others that are set.
    mSteamLeft->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    PSSprites::Place(*mSteamLeft, CV50::TVec2(-mSteamOff.x, mSteamOff.y));
    PSSprites::Place(*mSteamRight, mSteamOff);
}
