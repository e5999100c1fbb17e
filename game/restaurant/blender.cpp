// TLRBlender: the blender's animation follows its juice; the freshness counts down as a
// place's does.
#include "restaurant/blender.h"

#include "framework/fx_support.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "restaurant/kitchen_art.h"

// Its picture is needed; the granny leaves the juices in it.
TLRBlender::TLRBlender() : TLRSource(eNeeds::kPicture)
{
    // The sprite takes its clock and texture before fx::AddSprite hands it on, and the destructor
    // takes the same sprite out again.
    mBlender = CV50::TAnimatedSprite::Create(0);
    mBlender->SetClock(kitchenArt::GameClock());
    mBlender->SetTexture(kitchenArt::Animation(CV50::str(kTexture), true));
    fx::AddSprite(mBlender);
}

TLRBlender::~TLRBlender()
{
    fx::RemoveSprite(mBlender);
}

void TLRBlender::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRSource::Init(level, root);
    // The freshness reads its own keys from the same element as the source.
    mFreshness.Read(level);
}

void TLRBlender::Play(const std::string& timeline)
{
    mBlender->Play(CV50::str(timeline.c_str()));
}

void TLRBlender::Run(eProduct juice)
{
    // A juice whose tag is "x" plays "work_x". mProduct is left alone here, so an emptied blender
    // goes on reporting no juice until Stop sets it.
    Play("work_" + std::string(Tags<eProduct>::ms_tag_table.getTag(juice).get_utf8()));
}

void TLRBlender::Stop(eProduct juice)
{
    // From here on GetProductType reports the juice, and its freshness starts to count.
    mProduct = juice;
    Play("ready_" + std::string(Tags<eProduct>::ms_tag_table.getTag(juice).get_utf8()));
    mFreshness.Start();
}

eProduct TLRBlender::Take()
{
    // Copied out first, because the member is cleared before the return. An empty blender gives
    // kProductNone.
    const eProduct juice = mProduct;
    mProduct = kProductNone;
    Play("empty");
    mFreshness.Clear();
    return juice;
}

void TLRBlender::Update(float dt)
{
    mFreshness.Update(dt);
    TLRSource::Update(dt);
}

void TLRBlender::SetLayer(int layer)
{
    mBlender->SetLayer(layer);
    mFreshness.SetLayer(layer);
    TLRSource::SetLayer(layer);
}

void TLRBlender::SetPosition(const CV50::TVec2& position)
{
    kitchenArt::Place(*mBlender, position);
    mFreshness.SetPosition(position);
    TLRSource::SetPosition(position);
}

void TLRBlender::SetTint(const CV50::TColor& colour)
{
    // The tint goes to the sprite and the source; the freshness mark keeps its own colour.
    mBlender->GetDrawSpec().mColor = colour;
    TLRSource::SetTint(colour);
}
