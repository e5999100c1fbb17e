// TPSTrashSt.
#include "pirate/trash_st.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "pirate/score_sys.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "restaurant/level_sources.h"

namespace {

// Shows the bin and its water drop as two sprites and empties her hands into the bin.
// AquireTansyItem works on the two hand records, and goes on to the sound, the lid step through
// SetItem and the score penalty only for a real throw. The constructor must create the sprites
// before it sets position and layer, since SetPosition and SetLayer use the bin sprite untested.
const CV50::str kBinTexture("restaurants/pirate_ship/objects/trashbin/trashbin");
const CV50::str kDropTexture("restaurants/pirate_ship/objects/trashbin/water_drop");
const CV50::str kMain("main");
const CV50::str kThrowSound("audio/sfx/game/tansy_throw_out.ogg");

bool IsWaste(int code)
{
    return code == PSCode::kDirtyGlass || code == PSCode::kDirtyPlate || code == PSCode::kBurntLeft ||
           code == PSCode::kBurntRight || code == PSCode::kBurntBattered;
}

// A hand that was emptied of anything but a dirty dish lost food.
int LostFood(int before, const sPSItemInfo& after)
{
    // Burnt food counts as lost even though IsWaste lets it be thrown on its own; an empty hand
    // does not change and so costs nothing.
    return after.code != before && before != PSCode::kDirtyGlass && before != PSCode::kDirtyPlate ? 1 : 0;
}

} // namespace

std::unique_ptr<TPSTrashSt> TPSTrashSt::Create()
{
    const TiXmlElement* element = buildRead::Root(kFile, levelSources::kShipTrash.mRoot);
    return element ? std::make_unique<TPSTrashSt>(element) : nullptr;
}

TPSTrashSt::TPSTrashSt(const TiXmlElement* element)
{
    InitPointers(element);
    InitBBox(buildRead::Child(element, "bbox"), mBounds);
    mBin = PSSprites::Animated(0, kBinTexture, true);
    mDrop = PSSprites::Animated(buildRead::Int(element, "water_layer", buildRead::kLayer, buildRead::Or{0}), kDropTexture, true);
    const CV50::TVec2 position = buildRead::BoardPlace(element, "pos_x", "pos_y");
    // The drop is placed once here; SetPosition moves only the bin.
    PSSprites::Place(*mDrop, position + buildRead::Offset(element, "water_off_x", "water_off_y"));
    mDrop->Play(kMain);
    SetPosition(position);
    SetControlPoint(buildRead::Cell(element, "control_pnt_x", "control_pnt_y"));
    SetLayer(buildRead::Int(element, "layer", buildRead::kLayer, buildRead::Or{0}));
    fx::AddSprite(mBin);
    fx::AddSprite(mDrop);
}

TPSTrashSt::~TPSTrashSt()
{
    fx::RemoveSprite(mBin);
    fx::RemoveSprite(mDrop);
}

bool TPSTrashSt::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    return !mLocked && HitBBox(point, mPosition, mBounds);
}

void TPSTrashSt::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    PSSprites::Place(*mBin, position);
}

void TPSTrashSt::SetLayer(int layer)
{
    mBin->SetLayer(layer, false);
    TPSGameObject::SetLayer(layer);
}

void TPSTrashSt::SetTint(CV50::TColor color)
{
    mBin->GetDrawSpec().mColor = color;
    mDrop->GetDrawSpec().mColor = color;
}

bool TPSTrashSt::SetItem(sPSItemInfo)
{
    // With 5 frames, frame 3 steps to 4; from 4 the next would be 5, which does not exist, so the
    // main animation plays instead.
    const int next = mBin->GetCurrentFrame() + 1;
    mBin->Stop();
    if (next < mBin->GetNumFrames())
        mBin->SetCurrentFrame(next);
    else
        mBin->Play(kMain);
    return true;
}

bool TPSTrashSt::AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly)
{
    const int firstCode = first.code;
    const int secondCode = second.code;
    bool thrown = false;
    for (sPSItemInfo* hand : {&first, &second})
        if (IsWaste(hand->code)) {
            hand->Clear();
            thrown = true;
        }
    // Good food goes only when there is no waste: a dish carried beside a dirty glass stays in
    // hand and would need a second throw.
    if (!thrown) {
        first.Clear();
        second.Clear();
    }
    if (first.code == firstCode && second.code == secondCode)
        return false;
    // The records are already emptied by now, which lets a simulated visit see the outcome.
    if (checkOnly)
        return true;
    fx::PlaySound(kThrowSound);
    SetItem(sPSItemInfo());
    // Two lost dishes pass 2, while a dirty plate and a dirty glass pass 0.
    if (TPSScoreSys* scores = TPSScoreSys::GetInstance())
        scores->AddTrashPenalty(GetPosition(), LostFood(firstCode, first) + LostFood(secondCode, second));
    return true;
}
