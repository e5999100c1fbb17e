// TPSColaSt.
#include "pirate/cola_st.h"

#include "framework/build_read.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/on_screen.h"
#include "framework/random.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "restaurant/day_clock.h"
#include "restaurant/level_sources.h"

#include <cmath>
#include <iterator>

namespace {

// Runs a cola tap through the states empty, filling and ready. SetItem moves it from empty to
// filling and from ready back to empty, while Update ends the filling when the timer runs out.
// SetState sets up what belongs to each state: the held item, the stream's visibility, the tap
// animation and the timer. During filling Update also releases sparks at intervals. Highlighting
// is independent of the state and keeps running in all of them.
const CV50::str kTapTexture("restaurants/pirate_ship/objects/cola_st/tap");
const CV50::str kBarrelTexture("restaurants/pirate_ship/objects/cola_st/barrel");
const CV50::str kParticleTexture("restaurants/cola_work_particle");
const CV50::str kFillSound("audio/sfx/game/work_cola.ogg");
constexpr int kSnowflakes = 6;
// Far beyond any emission interval: the first spark goes on the first update.
constexpr float kFirstSparkAdvance = 100.0f;

} // namespace

// The variant's element is looked up inside the file's root, and without it no tap is built.
std::unique_ptr<TPSColaSt> TPSColaSt::Create(bool barrel, const CV50::str& variant)
{
    const TiXmlElement* element =
        buildRead::Child(buildRead::Root(levelSources::kShipCola.mFile, levelSources::kShipCola.mRoot), variant);
    return element ? std::make_unique<TPSColaSt>(barrel, element) : nullptr;
}

TPSColaSt::TPSColaSt(bool barrel, const TiXmlElement* variant) : mHasBarrel(barrel)
{
    using buildRead::Or;
    InitPointers(variant);
    InitBBox(buildRead::Child(variant, "bbox"), mBounds);
    mGlassOffset = buildRead::Offset(variant, "glass_off_x", "glass_off_y");
    mEffectOffset = buildRead::Offset(variant, "effect_off_x", "effect_off_y");
    mFlowOffset = buildRead::Pair(variant, "flow_off", buildRead::kOffset, buildRead::kOffset, Or{CV50::TVec2()});
    mFlowLayer = buildRead::Int(variant, "flow_layer", buildRead::kLayer, Or{0});
    mWorkTime = buildRead::Float(variant, "work_time", buildRead::kDuration);
    mSpeedIconOffset = buildRead::Pair(variant, "speed_icon_pos", buildRead::kOffset, buildRead::kOffset, Or{CV50::TVec2()});
    // The bubbles over a filling glass, without which none rise.
    const TiXmlElement* emission = buildRead::OptionalChild(variant, "particle_emission");
    mEmission.load(emission);
    mParticleOffset = buildRead::Pair(emission, "off", buildRead::kOffset, buildRead::kOffset, Or{CV50::TVec2()});
    mParticleRangeX = buildRead::Pair(emission, "range_x", buildRead::kOffset, buildRead::kOffset, Or{CV50::TVec2()});
    mParticleRangeY = buildRead::Pair(emission, "range_y", buildRead::kOffset, buildRead::kOffset, Or{CV50::TVec2()});

    mFlow = PSSprites::Animated(0, buildRead::Text(variant, "texture_flow", Or{""}), true);
    mTap = PSSprites::Animated(0, kTapTexture, true);
    mTapHighlight = PSSprites::Animated(1, kTapTexture, false);
    // Each visible sprite is registered with its highlight copy, the barrel only if this tap has
    // one. HighLight then switches them through this one object.
    mHighlight.AddCopy(*mTap, mTapHighlight);
    if (mHasBarrel) {
        mBarrel = CV50::TSprite::Create(0, fx::Texture(kBarrelTexture, true));
        mHighlight.AddCopy(*mBarrel, CV50::TSprite::Create(0, fx::Texture(kBarrelTexture, false)));
    }
    // An empty name is the empty picture: a tap without a speed icon.
    mSpeedIcon = CV50::TSprite::Create(kSpeedIconLayerOffset, PSSprites::Picture(variant, "speed_icon", true, Or{""}));
    mFlow->SetVisible(false);
    // The stream's animation is started once here; SetState later only shows or hides it.
    mFlow->Play(CV50::str("main"));

    const TiXmlElement* place = buildRead::Child(variant, "cola01");
    // SetPosition and SetLayer reach into the tap, stream and speed icon without null tests, so
    // those sprites must exist by now. The barrel is the optional one and is tested wherever it is
    // used.
    SetPosition(buildRead::BoardPlace(place, "pos_x", "pos_y"));
    SetControlPoint(buildRead::Cell(place, "control_pnt_x", "control_pnt_y"));
    SetLayer(buildRead::Int(place, "layer", buildRead::kLayer, Or{0}));
    if (mBarrel)
        fx::AddSprite(mBarrel);
    fx::AddSprite(mTap);
    fx::AddSprite(mFlow);
    fx::AddSprite(mSpeedIcon);
    SetState(kEmpty);
}

TPSColaSt::~TPSColaSt()
{
    fx::RemoveSprite(mTap);
    fx::RemoveSprite(mFlow);
    fx::RemoveSprite(mSpeedIcon);
    if (mBarrel)
        fx::RemoveSprite(mBarrel);
}

void TPSColaSt::SetState(int state)
{
    mState = state;
    // The old animation is stopped first in every case, then the branch for the new state plays
    // its own.
    mTap->Stop();
    if (state == kEmpty) {
        mItem.Clear();
        mFlow->SetVisible(false);
        mTap->Play(CV50::str("empty"));
    } else if (state == kFilling) {
        mTimer = mWorkTime;
        mFlow->SetVisible(true);
        mTap->Play(CV50::str("work"));
        // Advancing right after the reset removes the initial wait, so sparks start with the
        // filling; later ones follow at the configured interval.
        mEmission.Reset();
        mEmission.Advance(kFirstSparkAdvance);
    } else if (state == kReady) {
        mFlow->SetVisible(false);
        mItem = sPSItemInfo(PSCode::kCola);
        mTap->Play(CV50::str("ready"));
        // The six angles are multiples of 60 degrees, from 60 for i = 1 to 360 for i = 6, so the
        // snowflakes spread evenly round a full circle.
        for (int i = 1; i <= kSnowflakes; ++i)
            new TFHFXSnowflake(mPosition + mEffectOffset, float(i) * float(M_PI) / 3.0f);
    }
}

void TPSColaSt::EmitParticle()
{
    // In each range pair x is the lower and y the upper limit, for the horizontal and the vertical
    // shift alike. Missing ranges were read as zero, which leaves the spark exactly at its offset.
    const CV50::TVec2 jitter(cRandom::RandFloatRange(mParticleRangeX.x, mParticleRangeX.y),
                             cRandom::RandFloatRange(mParticleRangeY.x, mParticleRangeY.y));
    const auto& snow = levelSources::kEveryWorkSnowCurves;
    // The last index is passed as the upper limit, so the choice follows the table's size if
    // curves are added.
    const CV50::str curve(snow[cRandom::RandRange(0, int(std::size(snow)) - 1)].mFile);
    new TFHFXColoredParticle(mPosition + mParticleOffset + jitter, kParticleTexture, curve,
                             CV50::TColor(0.8f, 0.8f, 1.0f, 1.0f), GetLayer() + 1);
}

void TPSColaSt::Update(float dt)
{
    // This stands before the state test so that the highlight also runs on an empty or ready tap.
    mHighlight.Update(dt);
    if (mState != kFilling)
        return;
    // The highlight copy plays no animation of its own here, so it takes over the tap's frame to
    // stay aligned with it.
    mTapHighlight->SetCurrentFrame(mTap->GetCurrentFrame());
    mEmission.Advance(dt);
    if (mEmission.Elapsed()) {
        mEmission.Reset();
        EmitParticle();
    }
    // The filling time uses the day clock's share of dt, while the spark interval above uses the
    // raw dt.
    mTimer -= TDayClock::Share(dt);
    if (mTimer <= 0) {
        mTimer = 0;
        SetState(kReady);
    }
}

// The item passed is not used; the state alone decides. The sound belongs to this method, so a
// direct SetState(kFilling) starts the filling silently.
bool TPSColaSt::SetItem(sPSItemInfo)
{
    if (mState == kEmpty) {
        SetState(kFilling);
        fx::PlaySound(kFillSound);
        return true;
    }
    if (mState == kReady) {
        SetState(kEmpty);
        return true;
    }
    return false;
}

bool TPSColaSt::AquireTansyItem(sPSItemInfo&, sPSItemInfo&, bool checkOnly)
{
    if (mState != kEmpty)
        return false;
    // A mere check returns true without changing anything. Otherwise SetItem starts the filling,
    // and it succeeds because the tap was just found empty.
    return checkOnly || SetItem(sPSItemInfo());
}

// An empty tap leaves the list as it is. While filling or ready, one call is made for each of the
// two cola codes.
void TPSColaSt::FilterApprenticeList(std::list<int>& wanted)
{
    if (mState == kEmpty)
        return;
    ExcludeItemFromList(PSCode::kCola, wanted);
    ExcludeItemFromList(PSCode::kColaIce, wanted);
}

void TPSColaSt::HighLight(bool on)
{
    mHighlight.Switch(on);
}

bool TPSColaSt::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    // The second tap of the double dispenser hangs on the first one's barrel: it takes only
    // the points where its own tap is drawn, and the barrel around it stays the first tap's.
    return !mLocked && HitBBox(point, mPosition, mBounds) && (mBarrel || onScreen::Shows(*mTap, point));
}

// With layer 10 the barrel is on 10, the tap on 11 and the speed icon on 13, and the base class
// gets 14. EmitParticle builds on GetLayer, so changing the 4 can move the sparks as well.
void TPSColaSt::SetLayer(int layer)
{
    if (mBarrel)
        mBarrel->SetLayer(layer, false);
    mTap->SetLayer(layer + 1, false);
    mFlow->SetLayer(mFlowLayer + 1, false);
    mSpeedIcon->SetLayer(layer + kSpeedIconLayerOffset, false);
    TPSGameObject::SetLayer(layer + 4);
}

// The barrel stands at the position itself, while the tap, stream and icon each add their own
// configured offset.
void TPSColaSt::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    if (mBarrel)
        PSSprites::Place(*mBarrel, position);
    PSSprites::Place(*mTap, position + mGlassOffset);
    PSSprites::Place(*mFlow, position + mFlowOffset);
    PSSprites::Place(*mSpeedIcon, position + mSpeedIconOffset);
}

// Only the tap takes the colour; the barrel, the stream and the speed icon keep theirs.
void TPSColaSt::SetTint(CV50::TColor color)
{
    mTap->GetDrawSpec().mColor = color;
}
