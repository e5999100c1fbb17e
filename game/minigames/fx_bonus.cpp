// TFHMgFxBonus: the key is lowered once, on the frame of arrival.
#include "minigames/fx_bonus.h"

#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/fx_support.h"

namespace {
constexpr int kBonusLayer = 6000;
constexpr float kBonusTrailFade = 7.0f;

// Of the two points a third of the distance aside from the path's middle, the one nearer the
// point the path bows toward.
CV50::TVec2 BowedControl(const CV50::TVec2& from, const CV50::TVec2& to)
{
    const CV50::TVec2 a = TFHMgFlight::AsidePoint(from, to, true);
    const CV50::TVec2 b = TFHMgFlight::AsidePoint(from, to, false);
    return (b - TFHMgFxBonus::kBowPoint).LengthSquared() > (a - TFHMgFxBonus::kBowPoint).LengthSquared() ? a : b;
}
} // namespace

TFHMgFxBonus::TFHMgFxBonus(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval,
                           float startScale, float endScale, float delay)
    : mFlight({texture, kBonusLayer, startScale, endScale, 0.0f, trailInterval, kBonusTrailFade}, from,
              BowedControl(from, to), to, kSpeed, delay)
{
    TStorage<TFHMgFxBonus>::Add(this);
}

void TFHMgFxBonus::Update()
{
    if (!mFlight.Advance(fx::GameTick()))
        return;
    TStorage<TFHMgFxBonus>::RequestRemove(this);
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetFloat(mKey, blackboard->GetFloat(mKey, 0.0f, contentNumber::kTimeChange) - mValue);
}
