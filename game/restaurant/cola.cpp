// TLRCola: the dispenser's dressing, particles and snowflakes around the station.
#include "restaurant/cola.h"

#include "assets/asset_faults.h"
#include "framework/build_read.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/random.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"
#include "restaurant/level_sources.h"

#include <iterator>

namespace {

// Dresses a cooking station with a back picture, a flow animation and an icon, and spawns effects
// around it. Init reads pictures, offsets and timings; SetPosition and SetLayer then add those
// offsets to the station's own position and layer. Update shows the flow and sends particles while
// the station works, and Complete hides the flow and throws the snowflakes. The overrides do their
// share around a call to TLRStation, whose working state, position and layer drive the dressing.
constexpr float kSnowflakeStep = 1.0471976f; // 60 degrees in radians
const CV50::TColor kParticleColour(0.8f, 0.8f, 1.0f, 1.0f);

} // namespace

TLRCola::TLRCola()
    : mBackSprite(CV50::TSprite::Create(0, nullptr)), mBackHighlight(CV50::TSprite::Create(1, nullptr)),
      mFlow(kitchen::GameClockSprite(0)), mSpeedIcon(CV50::TSprite::Create(3, nullptr))
{
    mBackHighlight->GetDrawSpec().mAlpha = kitchenArt::kHighlightAlpha;
    mBackHighlight->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    // As a child of the back picture the highlight is not registered, layered or placed on its
    // own. The three sprites registered below are the ones the destructor has to remove.
    mBackSprite->AddChild(mBackHighlight);
    fx::AddSprite(mBackSprite);
    fx::AddSprite(mFlow);
    fx::AddSprite(mSpeedIcon);
}

TLRCola::~TLRCola()
{
    fx::RemoveSprite(mBackSprite);
    fx::RemoveSprite(mFlow);
    fx::RemoveSprite(mSpeedIcon);
}

void TLRCola::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    // The offsets and layers are read after the station's own keys and are not applied here: they
    // take effect when SetPosition and SetLayer next run.
    TLRStation::Init(level, root);
    // The particles are its dressing: without their element one leaves every working frame, named
    // once a run (every dispenser built from the file meets it).
    const TiXmlElement* emission = buildRead::OptionalChild(level, "particle_emission");
    // Seconds between particles: "val", or a range from "min" to "max".
    const bool fixed = buildRead::Text(emission, "val", buildRead::Or{""}).bytes() > 0;
    // With "val" present both bounds come from it, so "val" 2 gives the range 2 to 2, a constant
    // interval. The bounds are 0 when nothing is given.
    mEmission.mMin = buildRead::Float(emission, fixed ? "val" : "min", buildRead::kSeconds, buildRead::Or{0.0f});
    mEmission.mMax = buildRead::Float(emission, fixed ? "val" : "max", buildRead::kSeconds, buildRead::Or{0.0f});
    if (level && !emission)
        CV50::qnWriteFaultOnce("ERROR: " + buildRead::File(level) + ": " + buildRead::Path(level) +
                               ": no element particle_emission; a particle leaves every working frame");
    mParticleOffset = buildRead::Pair(emission, "off", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mParticleRangeX = buildRead::Pair(emission, "range_x", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mParticleRangeY = buildRead::Pair(emission, "range_y", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mEffectOffset = buildRead::Pair(level, "effect_off", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mBackSprite->SetTexture(kitchenArt::Picture(level, "texture_back", true));
    // The same picture as the back sprite's, so the additive blend brightens exactly its shape.
    mBackHighlight->SetTexture(kitchenArt::Picture(level, "texture_back", true));
    mBackOffset = buildRead::Pair(level, "back_off", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mBackLayer = buildRead::Int(level, "back_layer", buildRead::kLayer, buildRead::Or{0});
    mFlow->SetTexture(kitchenArt::Animation(level, "texture_flow", true));
    mFlowOffset = buildRead::Pair(level, "flow_off", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mFlowLayer = buildRead::Int(level, "flow_layer", buildRead::kLayer, buildRead::Or{0});
    mSpeedIcon->SetTexture(kitchenArt::Picture(level, "speed_icon", true));
    mSpeedIconLayer = buildRead::Int(level, "speed_icon_layer", buildRead::kLayer, buildRead::Or{0});
    mSpeedIconPos = buildRead::Pair(level, "speed_icon_pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    // The first working frame sends a particle.
    mEmission.mElapsed = 0.0f;
    mEmission.mDuration = 0.0f;
    mFlow->SetVisible(false);
    // The animation is started once, hidden; Update and Complete change just its visibility, so a
    // new drink does not restart it.
    mFlow->Play(CV50::str("main"));
}

void TLRCola::Update(float dt)
{
    if (IsWork()) {
        mFlow->SetVisible(true);
        mEmission.Advance(dt);
        // A single test, not a loop: one update sends at most one particle, however long dt was.
        if (mEmission.Elapsed()) {
            mEmission.Reset();
            EmitParticle();
        }
    }
    // The station updates after the flow is shown, so if that update reaches Complete, the hiding
    // there has the last word.
    TLRStation::Update(dt);
    Highlight(mBackHighlight);
}

void TLRCola::EmitParticle()
{
    // In each range pair x is the lower and y the upper bound: a range_x of (-5, 5) shifts the
    // particle sideways by -5 to 5.
    const CV50::TVec2 shift(cRandom::RandFloatRange(mParticleRangeX.x, mParticleRangeX.y),
                            cRandom::RandFloatRange(mParticleRangeY.x, mParticleRangeY.y));
    const auto& snow = levelSources::kEveryWorkSnowCurves;
    // The upper bound is the last index, size minus one, since the index goes straight into the
    // array.
    const CV50::str curves(snow[cRandom::RandRange(0, int(std::size(snow)) - 1)].mFile);
    // The effect registry owns it.
    new TFHFXColoredParticle(mPos + mParticleOffset + shift, CV50::str("restaurants/cola_work_particle"), curves,
                             kParticleColour, mLayer + 1);
}

void TLRCola::Complete()
{
    // Counting from 1 gives angles of 60, 120 and so on up to 360 degrees, six even directions
    // around a full turn.
    for (int i = 1; i <= kSnowflakes; ++i)
        new TFHFXSnowflake(mPos + mEffectOffset, float(i) * kSnowflakeStep); // the effect registry owns it
    mFlow->SetVisible(false);
    TLRStation::Complete();
}

void TLRCola::SetLayer(int layer)
{
    // The configured layers are relative, so the dressing keeps its depth around the machine when
    // the station changes layer.
    mBackSprite->SetLayer(layer + mBackLayer);
    mFlow->SetLayer(layer + mFlowLayer);
    mSpeedIcon->SetLayer(layer + mSpeedIconLayer);
    TLRStation::SetLayer(layer);
}

void TLRCola::SetPosition(const CV50::TVec2& position)
{
    kitchenArt::Place(*mBackSprite, position + mBackOffset);
    kitchenArt::Place(*mFlow, position + mFlowOffset);
    kitchenArt::Place(*mSpeedIcon, position + mSpeedIconPos);
    TLRStation::SetPosition(position);
}
