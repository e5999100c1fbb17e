// TFHMgFxStars: without a particle script (a failed load) it is done at once.
#include "minigames/fx_stars.h"

#include "framework/fx_sprite.h"
#include "framework/fx_support.h"
#include "script/script.h"

// The handle's deleter does nothing, so mHandle only marks the effect as alive and never frees it.
// Weak handles expire when the destructor drops mHandle. A locked handle does not keep the effect
// alive, so it is held only for the length of a call.
TFHMgFxStars::TFHMgFxStars(const CV50::str& script, int layer)
    : mHandle(this, [](TFHMgFxStars*) {})
{
    TStorage<TFHMgFxStars>::Add(this);
    mSprite = TFxSprite::Create(layer, script);
    fx::AddSprite(mSprite);
}

TFHMgFxStars::~TFHMgFxStars()
{
    fx::RemoveSprite(mSprite);
}

std::weak_ptr<TFHMgFxStars> TFHMgFxStars::Start(const CV50::str& script, int layer)
{
    return (new TFHMgFxStars(script, layer))->GetHandle();
}

void TFHMgFxStars::SetPosition(const CV50::TVec2& position)
{
    mSprite->GetDrawSpec().mMatrix.m[2][0] = position.x;
    mSprite->GetDrawSpec().mMatrix.m[2][1] = position.y;
}

void TFHMgFxStars::Stop()
{
    // Particles already in the air play out; Update asks for the removal later.
    if (CV50::TScript* script = mSprite->GetParticles().GetScript())
        script->DoLuaString(CV50::str("gActive=false"), -1, 0);
    mStopped = true;
}

void TFHMgFxStars::Update()
{
    CV50::TLuaParticleSystem& particles = mSprite->GetParticles();
    // A particle count of 0 ends the effect only after Stop, because a fresh effect may not have
    // emitted yet.
    if ((mStopped && particles.GetParticleCount() == 0) || particles.IsDone() || !particles.GetScript())
        TStorage<TFHMgFxStars>::RequestRemove(this);
}

TFHMgStarTrail::TFHMgStarTrail(const char* script1, const char* script2, int layer, const CV50::TVec2& at)
    : mStars{TFHMgFxStars::Start(CV50::str(script1), layer), TFHMgFxStars::Start(CV50::str(script2), layer)}
{
    // Start takes no position, so this first call puts both effects in place.
    Follow(at);
}

TFHMgStarTrail::~TFHMgStarTrail()
{
    for (const auto& handle : mStars)
        if (std::shared_ptr<TFHMgFxStars> stars = handle.lock())
            stars->Stop();
}

void TFHMgStarTrail::Follow(const CV50::TVec2& position)
{
    for (const auto& handle : mStars)
        if (std::shared_ptr<TFHMgFxStars> stars = handle.lock())
            stars->SetPosition(position);
}
