// TLRCustomerPlace: the seat's pictures and file, its colour chain, guest and queries.
#include "restaurant/customer_place.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/audio_manager.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/math.h"
#include "framework/resource_manager.h"
#include "framework/sprite_text.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"
#include "restaurant/score_sys.h"
#include "text/text_graphic.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Runs one seat: its chair, tray, number and "reserved" tablet sprites, its click outlines, its
// colour and the guest sitting on it. The constructor creates the sprites, and Init then reads the
// seat's layout and textures and leaves the chair free. SetCustomer takes over a guest and scores
// matching colours, Update drives the guest until it is gone, and serving and clearing are passed
// on to the guest. A seat that is locked or has no complete layout answers no hit test.
constexpr const char* kChairColourNames[TLRCustomerPlace::kColors] = {"gray", "red", "green", "blue",
                                                                "yellow", "purple", "turquoise"};
// The trays' gray picture is spelled "grey".
constexpr const char* kTrayColourNames[TLRCustomerPlace::kColors] = {"grey", "red", "green", "blue",
                                                               "yellow", "purple", "turquoise"};
constexpr const char* kTabletFont = "fonts/vagrounded.mvec";

// Falls back to the key itself while there is no platform or its string table is not loaded, so a
// label made early reads "reserved" untranslated.
CV50::str SeatString(const char* key)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    return platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(CV50::str(key))
                                                       : CV50::str(key);
}

std::shared_ptr<TSpriteText> NewTabletLabel()
{
    auto label = TSpriteText::Create(0);
    label->mText = CV50::TTextGraphic::Create(SeatString("reserved"), 60, 10, 5, CV50::str(kTabletFont), 20,
                                              CV50::TColor(0, 0, 0, 1));
    return label;
}

// The seats' element of the file: its root (the ship's file) or the root's child of that name.
const TiXmlElement* SeatLayouts()
{
    const TiXmlElement* root = buildRead::AnyRoot(CV50::str(levelSources::kSeats.mFile));
    return root && buildRead::Tag(root) == CV50::str("customer_places") ? root
                                                                          : buildRead::Child(root, "customer_places");
}

void PlaySeatSound(const char* name)
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str(name));
}

} // namespace

TLRCustomerPlace::TLRCustomerPlace() : TCustomerPlaceBase(true)
{
    mChair = CV50::TSprite::Create(0, nullptr);
    mTray = CV50::TSprite::Create(0, nullptr);
    mNums = CV50::TAnimatedSprite::Create(0);
    mTablet = CV50::TSprite::Create(0, nullptr);
    mTabletBig = CV50::TSprite::Create(0, nullptr);
    mTabletText = NewTabletLabel();
    mTabletBigText = NewTabletLabel();
    // The destructor removes this same list, so a sprite added here must be added there too.
    const std::shared_ptr<CV50::TSprite> sprites[] = {mChair, mTray, mNums, mTablet, mTabletBig, mTabletText, mTabletBigText};
    for (const auto& sprite : sprites) {
        sprite->GetDrawSpec().mBlendMode = 0;
        fx::AddSprite(sprite);
    }
    mNums->SetVisible(false);
    SetVisibleTablet(false);
}

TLRCustomerPlace::~TLRCustomerPlace()
{
    // Destroys the guest while the seat's own members are still alive, before its sprites are
    // removed.
    mCustomer.reset();
    const std::shared_ptr<CV50::TSprite> sprites[] = {mChair, mTray, mNums, mTablet, mTabletBig, mTabletText, mTabletBigText};
    for (const auto& sprite : sprites)
        fx::RemoveSprite(sprite);
}

// The first argument is ignored; the second picks the layout, so number 3 reads "place3" inside
// "set6". Outlines are read and checked before anything else is set up, and a seat missing one of
// them returns early without textures.
void TLRCustomerPlace::Init(int, int number)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    const TiXmlElement* places = SeatLayouts();
    // Whatever the level's seat count, the layouts are those of six seats; each is pointed at,
    // taken and dropped on by its click areas on the board.
    const TiXmlElement* place =
        buildRead::Child(buildRead::Child(places, "set6"), CV50::str::getFormatted("place%d", number));
    const auto outline = [place](const char* name) {
        return buildRead::BoardClickArea(place, name);
    };
    const std::vector<CV50::TVec2> empty = outline("bbox_empty");
    const std::vector<CV50::TVec2> busy = outline("bbox_busy");
    const std::vector<CV50::TVec2> sitting = outline("bbox_sitting");
    // Without its layout the seat can never be pointed at or taken.
    mUsable = !empty.empty() && !busy.empty() && !sitting.empty();
    if (!mUsable)
        return;

    InitPointers(places);
    for (auto [poly, points] : {std::pair{&mBBoxEmpty, &empty}, std::pair{&mBBoxBusy, &busy}, std::pair{&mBBoxSitting, &sitting}}) {
        // Clearing first keeps a repeated Init from adding the new points to the old outline.
        poly->Clear();
        for (const CV50::TVec2& point : *points)
            poly->AddPoint(point);
    }

    // The two readers tell ReadLayout how to fetch a number: floats within the given range, layers
    // as integers. Both use 0 as the fallback.
    ReadLayout(
        places, place,
        [](const TiXmlElement* element, const char* name, const contentNumber::sRange& range) {
            return buildRead::Float(element, name, buildRead::sMeaning{range}, buildRead::Or{0.0f});
        },
        [](const TiXmlElement* element, const char* name) {
            return buildRead::Int(element, name, buildRead::kLayer, buildRead::Or{0});
        });

    // The colour value indexes both name lists and both texture arrays, so the lists must keep the
    // order of eCustomerColor. Colour 0 loads chair_gray01 and tray_grey01.
    for (int colour = 0; colour < kColors; ++colour) {
        mChairTextures[colour] =
            resources->GetTexture(CV50::str::getFormatted("restaurants/{world}/chairs/chair_%s01", CV50::str(kChairColourNames[colour])));
        mTrayTextures[colour] =
            resources->GetTexture(CV50::str::getFormatted("restaurants/{world}/chairs/tray_%s01", CV50::str(kTrayColourNames[colour])));
    }
    // The colour itself does not change; the call applies it to the sprites now that the textures
    // are loaded.
    SetColor(mColor);
    mNums->SetTexture(resources->GetAnimTexture(CV50::str("restaurants/{world}/chairs/chair_nums")));
    mTablet->SetTexture(resources->GetTexture(CV50::str("restaurants/common/tablet")));
    mTabletBig->SetTexture(resources->GetTexture(CV50::str("restaurants/common/tablet_big")));

    SetVisibleTablet(false);
    SetActiveTablet(false);
    SetPosition(mChairPos);
    SetLayer(mChairLayer);
    SetChairState(kChairFree);
}


// A colour outside 0 to kColors - 1 would index past the texture arrays, so it is logged and the
// seat keeps the colour it had.
void TLRCustomerPlace::SetColor(eCustomerColor colour)
{
    if (colour < 0 || colour >= kColors) {
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: a seat has no colour %d", int(colour)));
        return;
    }
    mColor = colour;
    SetColorSprites(colour);
}




// Takes ownership of the guest, which must have no other owner, and destroys a guest still held.
// Null is ignored, so it cannot be used to empty the seat; Update does that.
void TLRCustomerPlace::SetCustomer(TLRCustomer* customer)
{
    if (!customer)
        return;
    mCustomer.reset(customer);
    customer->SetLeftDir(mMirrored);
    customer->mCountsPenalty = true;
    customer->SetState(TLRCustomer::kReadMenu);
    customer->SetPosition(mCustomerPos);
    customer->SetLayer(mCustomerLayer);
    // A gray guest takes on the seat's colour before the comparison, so on a red seat it counts as
    // a match. On a gray seat it stays gray and earns no colour bonus.
    if (customer->GetColor() == kColorGray)
        customer->SetColor(mColor);

    const eCustomerColor colour = customer->GetColor();
    // A mismatch recolours the seat and restarts the chain. A red guest on a blue seat turns it
    // red with chain 1; the next red guests then score with 1, 2, 3 and so on up to
    // kMaxColorChain, because AddColor gets the value before it is raised.
    if (colour != mColor || colour == kColorGray) {
        mColorChain = 1;
        SetColor(colour);
    } else {
        if (TLRScoreSys* score = TLRScoreSys::GetInstance())
            score->AddColor(colour, mColorChain, customer->GetPosition());
        PlaySeatSound("audio/sfx/game/color_match_bonus.ogg");
        // The colour bonus's cheer stands for the guest's own happy sound.
        customer->mHappySound = false;
        customer->IncreaseMood(0, false);
        mColorChain = std::min(mColorChain + 1, kMaxColorChain);
    }
    SetChairState(kChairTaken);
    PlaySeatSound("audio/sfx/game/person_sit.ogg");
}




void TLRCustomerPlace::Update(float dt)
{
    if (mCustomer) {
        // Checked before the guest's own update, so a guest that reaches kGone during that update
        // stays until the next call and the chair is freed then.
        if (mCustomer->GetState() == TLRCustomer::kGone) {
            mCustomer.reset();
            SetChairState(kChairFree);
        } else {
            mCustomer->mMoodFrozen = false;
            mCustomer->Update(dt);
        }
    }
    UpdateChairPos(dt);
}

bool TLRCustomerPlace::HitTest(const CV50::TPoint& point)
{
    if (mLocked || !mUsable)
        return false;
    const CV50::TVec2 p(float(point.x), float(point.y));
    // Relies on the order of the guest states: up to kLeaveAngry the guest or the busy outline can
    // be hit. Past that, as with no guest at all, the empty outline is used.
    if (mCustomer && mCustomer->GetState() <= TLRCustomer::kLeaveAngry)
        return mCustomer->HitTest(point) || Math::PointInPolygon(p, mBBoxBusy);
    return Math::PointInPolygon(p, mBBoxEmpty);
}

bool TLRCustomerPlace::HitTestGuest(const CV50::TPoint& point)
{
    return !mLocked && mUsable && mCustomer && mCustomer->GetState() <= TLRCustomer::kLeaveAngry &&
           mCustomer->HitTest(point);
}

// Unlike HitTest, this does not look at the guest, so the sitting outline answers whether the seat
// is taken or not.
bool TLRCustomerPlace::HitTestBBoxSitting(const CV50::TPoint& point) const
{
    return !mLocked && mUsable && Math::PointInPolygon(CV50::TVec2(float(point.x), float(point.y)), mBBoxSitting);
}



// Goes by the guest's state alone, with -1 standing for no guest. The plate is checked only in the
// guest's GetDirtyItem, so that call can still return an empty order after a true here.
bool TLRCustomerPlace::HaveDirtyItem() const
{
    const int state = mCustomer ? mCustomer->GetState() : -1;
    return state >= TLRCustomer::kLeaveHappy && state <= TLRCustomer::kGoneDirty;
}

// A guest who makes or hears a noise while waiting to pay or for the dessert still waits for it:
// the heroine collects the money (or brings the dessert) then, her hands kept as they are.
bool TLRCustomerPlace::IsNeedGetMoney() const
{
    const int state = mCustomer ? mCustomer->EffectiveState() : -1;
    return state == TLRCustomer::kWaitPay || state == TLRCustomer::kWaitDessert;
}

// Waiting for dessert also makes IsNeedGetMoney true, so a caller that has to tell the two apart
// must ask this one as well.
bool TLRCustomerPlace::IsNeedDessert() const
{
    return mCustomer && mCustomer->EffectiveState() == TLRCustomer::kWaitDessert;
}

TLROrder TLRCustomerPlace::GetDirtyItem()
{
    return mCustomer ? mCustomer->GetDirtyItem() : TLROrder();
}

// False covers both an empty seat and a guest that does not take the dish.
bool TLRCustomerPlace::PutCustomerOrder(const TLRDish& dish)
{
    return mCustomer && mCustomer->PutCustomerOrder(dish);
}
