// TLRCola: the dispenser's dressing, particles and snowflakes around the station.
#include "restaurant/cola.h"

#include "core/debug.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/random.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/level_sources.h"

#include <tinyxml.h>
#include <iterator>

namespace {

constexpr float kSnowflakeStep = 1.0471976f; // 60 degrees in radians
const CV50::TColor kParticleColour(0.8f, 0.8f, 1.0f, 1.0f);

} // namespace

TLRCola::TLRCola()
    : mBackSprite(CV50::TSprite::Create(0, nullptr)), mBackHighlight(CV50::TSprite::Create(1, nullptr)),
      mFlow(kitchen::GameClockSprite(0)), mSpeedIcon(CV50::TSprite::Create(3, nullptr))
{
    mBackHighlight->GetDrawSpec().mAlpha = kitchenArt::kHighlightAlpha;
    mBackHighlight->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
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
    TLRStation::Init(level, root);
    const TiXmlElement* emission = level ? level->FirstChildElement("particle_emission") : nullptr;
    if (emission)
        mEmission.load(emission);
    else if (level)
        CV50::qnWriteDbg("ERROR: the drink dispenser \"" + mName +
                         "\" has no element particle_emission; a particle leaves every working frame");
    mParticleOffset = kitchenXml::Vec2(emission, "off");
    mParticleRangeX = kitchenXml::Vec2(emission, "range_x");
    mParticleRangeY = kitchenXml::Vec2(emission, "range_y");
    mEffectOffset = kitchenXml::Vec2(level, "effect_off");
    mBackSprite->SetTexture(kitchenArt::Picture(level, "texture_back", true));
    mBackHighlight->SetTexture(kitchenArt::Picture(level, "texture_back", true));
    mBackOffset = kitchenXml::Vec2(level, "back_off");
    mBackLayer = kitchenXml::Layer(level, "back_layer");
    mFlow->SetTexture(kitchenArt::Animation(level, "texture_flow", true));
    mFlowOffset = kitchenXml::Vec2(level, "flow_off");
    mFlowLayer = kitchenXml::Layer(level, "flow_layer");
    mSpeedIcon->SetTexture(kitchenArt::Picture(level, "speed_icon", true));
    mSpeedIconLayer = kitchenXml::Layer(level, "speed_icon_layer");
    mSpeedIconPos = kitchenXml::Vec2(level, "speed_icon_pos");
    // The first working frame sends a particle.
    mEmission.mElapsed = 0.0f;
    mEmission.mDuration = 0.0f;
    mFlow->SetVisible(false);
    mFlow->Play(CV50::str("main"));
}

void TLRCola::Update(float dt)
{
    if (IsWork()) {
        mFlow->SetVisible(true);
        mEmission.Advance(dt);
        if (mEmission.Elapsed()) {
            mEmission.Reset();
            EmitParticle();
        }
    }
    TLRStation::Update(dt);
    Highlight(mBackHighlight);
}

void TLRCola::EmitParticle()
{
    const CV50::TVec2 shift(cRandom::RandFloatRange(mParticleRangeX.x, mParticleRangeX.y),
                            cRandom::RandFloatRange(mParticleRangeY.x, mParticleRangeY.y));
    const auto& snow = levelSources::kEveryWorkSnowCurves;
    const CV50::str curves(snow[cRandom::RandRange(0, int(std::size(snow)) - 1)].mFile);
    // The effect registry owns it.
    new TFHFXColoredParticle(mPos + mParticleOffset + shift, CV50::str("restaurants/cola_work_particle"), curves,
                             kParticleColour, mLayer + 1);
}

void TLRCola::Complete()
{
    for (int i = 1; i <= kSnowflakes; ++i)
        new TFHFXSnowflake(mPos + mEffectOffset, float(i) * kSnowflakeStep); // the effect registry owns it
    mFlow->SetVisible(false);
    TLRStation::Complete();
}

void TLRCola::SetLayer(int layer)
{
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
