// TPSMainSt: the layout ids, the set-up from the side's file, the sprites, the upgrades, place,
// layer, tint and hit test.
#include "pirate/main_st.h"

#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/quality.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "pirate/cloud.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

namespace {

// Builds a cooking station from its side's file and the player's upgrades, then keeps its many
// sprites placed, layered, tinted and hit-tested as one object. LayoutIds turns purchases into
// ids, Create checks that an id has a placement element, and the constructor runs Init, registers
// the sprites for drawing effects and enters the empty state. Init reads offsets and times before
// anything uses them: SetPosition needs the offsets, Upgrade the times. The times, frame lengths
// and item textures filled here are what the cooking states run on.
constexpr const char* kLeftFolder = "restaurants/pirate_ship/objects/main_left/";
constexpr const char* kRightFolder = "restaurants/pirate_ship/objects/main_right/";
constexpr const char* kStationBlinkCurve = levelSources::kEveryProgressBlinkCurves.mFile;
constexpr const char* kGlowCurve = levelSources::kShipStoveGlowCurves.mFile;
constexpr const char* kFlameCurve = levelSources::kShipFlameCurves.mFile;

// The side's raw codes in the order of the file's item slots.
constexpr int kLeftRaw[2] = {PSCode::kRawLeft, PSCode::kRawBattered};
// The 0 marks a slot without an item; Init skips it and reads no times for it.
constexpr int kRightRaw[2] = {PSCode::kRawRight, 0};

} // namespace

std::vector<int> TPSMainSt::LayoutIds(const TLevelData& record, bool left)
{
    const std::vector<int32_t> owned = left ? std::vector<int32_t>{record.mUpgGarnishSt1, record.mUpgGarnishSt2}
                                            : std::vector<int32_t>{record.mUpgMeatSt1, record.mUpgMeatSt2,
                                                                   record.mUpgMeatSt3};
    // The base is 100 times the number of stations owned, for either side. Left with only the
    // first: 200 - 100 = 100, giving 101 and 0. Right with all three: 200 + 100 = 300, giving 301,
    // 302 and 303.
    int base = 200 - (owned[0] == 0 ? 100 : 0) - (owned[1] == 0 ? 100 : 0);
    if (!left && owned[2] != 0)
        base += 100;
    std::vector<int> ids;
    // A missing station keeps its place in the list as 0, so the index is still the slot. Right
    // with the first and third owned gives 201, 0, 203.
    for (size_t slot = 0; slot < owned.size(); ++slot)
        ids.push_back(owned[slot] != 0 ? base + int(slot) + 1 : 0);
    return ids;
}

std::unique_ptr<TPSMainSt> TPSMainSt::Create(int layoutId, bool left)
{
    const levelSources::sSource& file = left ? levelSources::kShipLeft : levelSources::kShipRight;
    const TiXmlElement* root = buildRead::Root(file.mFile, file.mRoot);
    // The placement element is looked up before construction, because Init reads every offset from
    // it and a constructor could not return null.
    if (!buildRead::Child(root, CV50::str::getFormatted("station%d", layoutId)))
        return nullptr;
    return std::make_unique<TPSMainSt>(layoutId, left, root);
}

// The cloud, the quality heart and the random seed must exist before Init, whose last steps
// already position and layer the first two. The sprites are registered only after Init has created
// them.
TPSMainSt::TPSMainSt(int layoutId, bool left, const TiXmlElement* root) : mLeft(left), mLayoutId(layoutId)
{
    mCloud = std::make_unique<TPSCloud>(true);
    mQuality = new cFxQuality;
    // Seeded from the game's one generator, so that a seeded run repeats its sounds.
    mRandom.Seed(uint32_t(cRandom::RandRange(0, 0x7fffffff)));
    Init(root);
    for (const auto& sprite : HandedSprites())
        fx::AddSprite(sprite);
    // mState starts as kCooking in the header, so this call is a real change of state; SetState
    // returns at once when the state stays the same, and the empty look would never be set up.
    SetState(kEmpty);
    // Init leaves the flame visible, so its alpha is what hides it until ApplyFastCook raises it.
    SetFlameModifier(1.0f);
}

TPSMainSt::~TPSMainSt()
{
    // Uses the same list as the constructor, so each sprite registered there is removed here. A
    // sprite added to the class belongs in HandedSprites to get both.
    for (const auto& sprite : HandedSprites())
        fx::RemoveSprite(sprite);
    // Nothing when the effect registry has already destroyed it.
    TStorage<cFxQuality>::RequestRemove(mQuality);
}

std::vector<std::shared_ptr<CV50::TSprite>> TPSMainSt::HandedSprites() const
{
    // Init also walks this list to hide everything, so apart from mOil each entry must be non-null
    // by then. mOil exists only for some stations and is added when present.
    std::vector<std::shared_ptr<CV50::TSprite>> sprites = {mStation, mItemSprite, mBakeware, mLid,    mCookBar,
                                                           mBadBar,  mCookEffect, mSteam,    mBadSteam, mFlame,
                                                           mPreBurn, mBurnIcon,   mGlow,     mOilBubbles};
    if (mOil)
        sprites.push_back(mOil);
    return sprites;
}

CV50::str TPSMainSt::GetStationName() const
{
    // Several ids share a picture: any id below 200 uses station101, 203 uses station202, and
    // whatever is left from 300 up uses station303.
    const char* name = mLayoutId < 200   ? "station101"
                       : mLayoutId < 300 ? (mLayoutId == 201 ? "station201" : "station202")
                       : mLayoutId == 301 ? "station301"
                       : mLayoutId == 302 ? "station302"
                                          : "station303";
    return CV50::str(name);
}

void TPSMainSt::Init(const TiXmlElement* root)
{
    // A curve may be null; the cooking code then falls back to a fixed scale or alpha of 1. The
    // glow curve is not started here, as each cooking on the right side starts it.
    mBlinkCurve = fx::StartCurves(CV50::str(kStationBlinkCurve));
    if (mBlinkCurve)
        mBlinkCurve->Start(false);
    mGlowCurve = fx::StartCurves(CV50::str(kGlowCurve));
    mFlameCurve = fx::StartCurves(CV50::str(kFlameCurve));
    if (mFlameCurve)
        mFlameCurve->Start(false);
    mFolder = CV50::str(mLeft ? kLeftFolder : kRightFolder);
    const int* raws = mLeft ? kLeftRaw : kRightRaw;

    int upgrade = 0;
    if (const TUserData* user = TUserData::GetInstance()) {
        const TLevelData& record = user->mCurrentRecord;
        // The slot is the id's last two digits: 202 % 100 = 2, so a left station reads
        // mUpgGarnishSt2. The level read here picks the upgraded look and times further down.
        const int slot = mLayoutId % 100;
        upgrade = mLeft ? (slot == 1 ? record.mUpgGarnishSt1 : record.mUpgGarnishSt2)
                        : (slot == 1 ? record.mUpgMeatSt1 : slot == 2 ? record.mUpgMeatSt2 : record.mUpgMeatSt3);
        mSafeFlames = record.mUpgStoveSafeFlames == 1;
    }

    const TiXmlElement* common = buildRead::Child(root, "common");
    const TiXmlElement* place = buildRead::Child(root, CV50::str::getFormatted("station%d", mLayoutId));
    InitPointers(common);
    InitBBox(buildRead::Child(root, "bbox_station"), mBounds);

    // All offsets are relative to the station's own position; SetPosition adds them whenever the
    // station moves.
    mBakewareOff = buildRead::Offset(place, "bakeware_pos_off_x", "bakeware_pos_off_y");
    mCookEffectOff = buildRead::Offset(place, "cook_effect_pos_off_x", "cook_effect_pos_off_y");
    mSteamOff = buildRead::Offset(place, "steam_pos_off_x", "steam_pos_off_y");
    mBadSteamOff = buildRead::Offset(place, "steam_bad_pos_off_x", "steam_bad_pos_off_y");
    mLidOff = buildRead::Offset(place, "lid_pos_off_x", "lid_pos_off_y");
    mItemOff = buildRead::Offset(place, "item_pos_off_x", "item_pos_off_y");
    mProgressOff = buildRead::Offset(place, "progress_pos_off_x", "progress_pos_off_y");
    mFlameOff = buildRead::Offset(place, "flame_effect_off_x", "flame_effect_off_y");
    mQualityOff = buildRead::Offset(place, "quality_off_x", "quality_off_y");
    mCloudOff = buildRead::Offset(place, "cloud_off_x", "cloud_off_y");
    mSafeFlameOff = buildRead::Offset(place, "safe_flame_off_x", "safe_flame_off_y");
    mStoveOff = buildRead::Offset(place, "stove_cook_effect_off_x", "stove_cook_effect_off_y");

    // The times of the side's raw items (a slot without one is not read): its cooking, its
    // overcooking and how long it stays ready between them.
    using buildRead::Or;
    for (int slot = 0; slot < 2; ++slot) {
        const int raw = raws[slot];
        if (raw == 0)
            continue;
        // File names count from 1, so slot 0 reads cook_time_item01 and slot 1 reads
        // cook_time_item02.
        const auto name = [slot](const char* format) { return CV50::str::getFormatted(format, slot + 1); };
        mTimes[raw] = {buildRead::Float(common, name("cook_time_item0%d").get_utf8(), buildRead::kDuration),
                       buildRead::Float(common, name("bad_time_item0%d").get_utf8(), buildRead::kDuration),
                       buildRead::Float(common, name("ready_wait_time_item0%d").get_utf8(), buildRead::kDuration)};
    }
    // A tool request comes after a delay, none without it, and waits for the heroine's click.
    mRequestDelay.mMin = buildRead::Float(common, "operation_delay_time_min", buildRead::kSeconds, Or{0.0f});
    mRequestDelay.mMax = buildRead::Float(common, "operation_delay_time_max", buildRead::kSeconds, Or{0.0f});
    mRequestWait.SetLength(buildRead::Float(common, "operation_wait_time", buildRead::kDuration));
    mUpgradedWaitTime = buildRead::Float(common, "upg_operation_wait_time", buildRead::kDuration);
    mSoundToBadDelay = buildRead::Float(common, "sound_to_bad_delay", buildRead::kSeconds, Or{0.0f});
    mUpgradeTimeDecrease = buildRead::Float(common, "upg_time_decrease", buildRead::kSeconds, Or{0.0f});
    mFastCookModifier = buildRead::Float(common, "fast_cook_modifier", buildRead::kPace);
    mFastCookTime = buildRead::Float(common, "fast_cook_time", buildRead::kSeconds, Or{0.0f});
    // Reset only after the limits and the length are set, so that the first dish already runs on
    // the file's values.
    mRequestDelay.Reset();
    mRequestWait.Reset();
    mFastCookLeft = mFastCookTime;

    const auto still = [](const CV50::str& name, bool loadNow) {
        return CV50::TSprite::Create(0, fx::Texture(name, loadNow));
    };
    mStation = still(CV50::str(), true);
    mFlame = still(CV50::str("restaurants/oven_effect"), false);
    mBakeware = still(mFolder + "bakeware01", true);
    mGlow = still(CV50::str("restaurants/pirate_ship/objects/main_right/stove_bright"), true);
    mOilBubbles = PSSprites::Animated(0, CV50::str("restaurants/pirate_ship/objects/main_left/oil_bubbles"), true);
    // Only left stations in world 1 have the oil sprite. Elsewhere mOil stays null, which is why
    // each use of it is checked.
    if (mLeft && TUserData::GetInstance() && TUserData::GetInstance()->mWorld == 1) {
        mOil = CV50::TSprite::Create(0, nullptr);
        if (TResourceManager* resources = TResourceManager::GetInstance())
            mOil->SetTexture(resources->GetAnimTexture(CV50::str("restaurants/pirate_ship/objects/main_left/oil"), true));
    }
    mItemSprite = CV50::TSprite::Create(0, nullptr);
    mCookEffect = PSSprites::Animated(0, CV50::str("restaurants/cook_effect"), true);
    mPreBurn = PSSprites::Animated(0, CV50::str("restaurants/common/pre_burn_timer"), true);
    mBurnIcon = still(CV50::str("restaurants/common/burn_icon"), true);
    mCookBar = PSSprites::Animated(0, CV50::str("progress/progress_green"), true);
    mBadBar = PSSprites::Animated(0, CV50::str("progress/progress_red"), true);
    mLid = still(mFolder + "lid", true);
    mSteam = PSSprites::Animated(0, CV50::str("restaurants/steam"), true);
    mBadSteam = PSSprites::Animated(0, CV50::str("restaurants/steam_bad"), true);
    // Hide everything first, then show the four parts an idle station consists of. This must
    // follow the last sprite's creation.
    for (const auto& sprite : HandedSprites())
        sprite->SetVisible(false);
    for (const auto& sprite : {mStation, mBakeware, mLid, mFlame})
        sprite->SetVisible(true);
    // Stations in an even slot mirror their bubbles: 202 does, 201 does not.
    if (mLayoutId % 2 == 0)
        mOilBubbles->GetDrawSpec().mFlags |= CV50::kDrawMirrorX;

    CV50::str name = GetStationName();
    // Level 1 is the plain station; from level 2 on it gets the picture with "upg" added, such as
    // station201upg, and the better times. Upgrade has to come after the times were read, as it
    // changes them in place.
    if (upgrade > 1) {
        name += "upg";
        Upgrade();
    }
    mStation->SetTexture(fx::Texture(mFolder + name, true));
    // Needed for a station without the upgrade, whose frame lengths nothing has worked out yet;
    // after Upgrade it just gives the same values again.
    DeriveFrames();

    const CV50::str right(kRightFolder);
    // The battered pictures lie in the right side's folder although the left station cooks that
    // item, so they are loaded from there for both sides.
    const std::pair<int, CV50::str> pictures[] = {
        {PSCode::kRawLeft, mFolder + "item_raw01"},          {PSCode::kBurntLeft, mFolder + "item_bad01"},
        {PSCode::kLeftProduct, mFolder + "item01"},          {PSCode::kRawRight, right + "item_raw01"},
        {PSCode::kRawBattered, right + "item_raw02"},        {PSCode::kBurntRight, right + "item_bad01"},
        {PSCode::kBurntBattered, right + "item_bad02"},      {PSCode::kRightProduct, right + "item01"},
        {PSCode::kBatteredProduct, right + "item02"},
    };
    // Each side leaves out the three codes that belong to the other side alone. A code without a
    // texture here would be held by the station but not drawn.
    for (const auto& [code, texture] : pictures)
        if (mLeft ? (code != PSCode::kRawRight && code != PSCode::kBurntRight && code != PSCode::kRightProduct)
                  : (code != PSCode::kRawLeft && code != PSCode::kBurntLeft && code != PSCode::kLeftProduct))
            mItemTextures[code] = fx::Texture(texture, true);

    mQuality->SetVisible(false);
    // Comes late because it moves every sprite, the cloud and the heart, and adds the offsets read
    // above.
    SetPosition(buildRead::BoardPlace(place, "pos_x", "pos_y"));
    SetControlPoint(buildRead::Cell(place, "control_pnt_x", "control_pnt_y"));
    SetLayer(buildRead::Int(place, "layer", buildRead::kLayer, Or{0}));
}

// Turns the times into the length of one progress bar frame. A cooking time of 16.4 gives 2
// seconds a frame, so the eighth step comes at 16, just before the end. An overcooking time of
// 15.2 gives (15.2 - 7) / 8.2 = 1 second; that bar starts at frame 1, reaches frame 8 after 7
// seconds and pulses for the remaining 8.2. Call it after any change to mTimes.
void TPSMainSt::DeriveFrames()
{
    for (const auto& [raw, times] : mTimes) {
        mCookFrame[raw] = times.cook / 8.2f;
        mBadFrame[raw] = (times.bad - 7.0f) / 8.2f;
    }
}

float TPSMainSt::GetCookTime(int raw) const
{
    const auto found = mTimes.find(raw);
    return found == mTimes.end() ? 0.0f : found->second.cook;
}

// Shortens the cooking and lengthens the ready and overcooking times by the same amount. With a
// decrease of 2, times of 10, 20 and 8 become 8, 22 and 10. The changes add up if it is called
// again, and a state already running keeps the remaining time it started with.
void TPSMainSt::Upgrade()
{
    for (auto& [raw, times] : mTimes) {
        // SetState indexes mTimes with mRawCode, which is 0 until the first item arrives, and so
        // leaves an entry under 0 that belongs to no dish.
        if (raw == 0)
            continue;
        times.cook -= mUpgradeTimeDecrease;
        times.bad += mUpgradeTimeDecrease;
        times.ready += mUpgradeTimeDecrease;
    }
    DeriveFrames();
}

void TPSMainSt::UpgradeBakeware()
{
    // The time already waited is carried over the Reset, so an upgrade during a request only
    // lengthens it: 3 seconds into a wait of 8, a new length of 12 leaves 9.
    const float elapsed = mRequestWait.mElapsed;
    mRequestWait.SetLength(mUpgradedWaitTime);
    mRequestWait.Reset();
    mRequestWait.mElapsed = elapsed;
    mBakeware->SetTexture(fx::Texture(mFolder + "bakeware02", true));
}

// Moves every part along with the station. Parts that replace one another share an offset: the two
// progress bars, the burn timer and its icon, the oil and the item.
void TPSMainSt::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    PSSprites::Place(*mStation, position);
    PSSprites::Place(*mFlame, position + mFlameOff);
    PSSprites::Place(*mBakeware, position + mBakewareOff);
    PSSprites::Place(*mGlow, position + mStoveOff);
    PSSprites::Place(*mOilBubbles, position + mStoveOff);
    if (mOil)
        PSSprites::Place(*mOil, position + mItemOff);
    PSSprites::Place(*mItemSprite, position + mItemOff);
    PSSprites::Place(*mCookEffect, position + mCookEffectOff);
    PSSprites::Place(*mPreBurn, position + mSafeFlameOff);
    PSSprites::Place(*mBurnIcon, position + mSafeFlameOff);
    PSSprites::Place(*mCookBar, position + mProgressOff);
    PSSprites::Place(*mBadBar, position + mProgressOff);
    PSSprites::Place(*mLid, position + mLidOff);
    PSSprites::Place(*mSteam, position + mSteamOff);
    PSSprites::Place(*mBadSteam, position + mBadSteamOff);
    mCloud->SetPosition(position + mCloudOff);
    mQuality->SetPosition(position + mQualityOff);
}

void TPSMainSt::SetLayer(int layer)
{
    // Offsets stack the parts from the station at the bottom to the steam on top. With layer 10
    // the item is drawn at 14, the bars at 16 and the lid at 17.
    const std::pair<CV50::TSprite*, int> layers[] = {
        {mStation.get(), 0},  {mFlame.get(), 1},      {mBakeware.get(), 2}, {mGlow.get(), 3},   {mOilBubbles.get(), 3},
        {mItemSprite.get(), 4}, {mCookEffect.get(), 5}, {mPreBurn.get(), 5}, {mBurnIcon.get(), 5}, {mCookBar.get(), 6},
        {mBadBar.get(), 6},   {mLid.get(), 7},        {mSteam.get(), 8},    {mBadSteam.get(), 8},
    };
    for (const auto& [sprite, offset] : layers)
        sprite->SetLayer(layer + offset, false);
    if (mOil)
        mOil->SetLayer(layer + 3, false);
    // The request cloud sits well above the station's own parts, whose offsets end at 8.
    mCloud->SetLayer(layer + 20);
    mQuality->SetLayer(layer + 7);
    // The base class gets the layer raised by 8, level with the steam, and not the value passed
    // in.
    TPSGameObject::SetLayer(layer + 8);
}

// Tints only the solid parts; the item, the bars and the effects keep their own colours.
void TPSMainSt::SetTint(CV50::TColor color)
{
    for (const auto& sprite : {mStation, mBakeware, mLid})
        sprite->GetDrawSpec().mColor = color;
}

// A locked station is never hit, not even on its request cloud.
bool TPSMainSt::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent)
{
    // The request rises beside the station, partly outside its box: wherever it is drawn it is the
    // station's, so a press on it never reaches what lies beneath.
    return !mLocked && (HitBBox(point, mPosition, mBounds) || mCloud->Covers(point, parent));
}

void TPSMainSt::SetProgressScale(float scale, CV50::TSprite& sprite)
{
    TUtils::SetSpriteScale(&sprite, scale);
}
