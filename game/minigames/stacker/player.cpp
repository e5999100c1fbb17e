// TFHStPlayer: each frame it picks where the tray should be, then moves the pointer toward it
// by no more than a hand's step.
#include "minigames/stacker/player.h"

#include "framework/content_number.h"
#include "framework/data_container.h"
#include "minigames/level_runner.h"
#include "minigames/stacker/level.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

// Seconds until the product's bottom reaches the catch line; negative once below it.
float TimeToLand(const TFHStackerProduct& product, float catchY)
{
    // Screen y grows downward, so the box's largest y is the bottom. At y 100 with a box bottom of
    // 30, speed 200 and a catch line at 330, the result is (330 - 130) / 200 = 1 s. A product that
    // is not falling gets the largest float and is never chosen.
    const float bottom = product.GetPosition().y + product.GetLocalBox().GetMax().y;
    return product.GetSpeed() > 0.0f ? (catchY - bottom) / product.GetSpeed() : std::numeric_limits<float>::max();
}

} // namespace

int TFHStPlayer::Play(TFHMgLevelRunner& runner, TFHStackerLevel& level, int maxFrames)
{
    constexpr float kStep = kPointerSpeed * TFHMgLevelRunner::kFrameTime;
    constexpr float kDanger = 0.5f; // seconds before a bad product lands
    std::map<const TFHStackerProduct*, int> seenSince;
    // The cursor offset is what separates the heroine's x from the pointer's; taking it off starts
    // the pointer where she already stands.
    float pointerX = level.GetHeroinePos().x - level.GetCursorOffset();
    for (int frame = 0; frame < maxFrames && !level.Finished(); ++frame) {
        runner.Frame();
        const Poly& tray = level.GetHitPoly();
        const float catchY = tray.GetMin().y;
        const float halfTray = (tray.GetMax().x - tray.GetMin().x) / 2.0f;
        const float heroX = level.GetHeroinePos().x;
        std::map<const TFHStackerProduct*, int> stillSeen;
        const TFHStackerProduct* target = nullptr;
        float targetTime = std::numeric_limits<float>::max();
        for (const auto& product : level.GetFalling()) {
            // emplace keeps an existing entry, so this is the frame of the first sighting: a
            // product first seen at frame 40 is ignored until frame 55.
            const int since = seenSince.emplace(product.get(), frame).first->second;
            stillSeen.emplace(product.get(), since);
            if (product->IsBad() || frame - since < kReactionFrames)
                continue;
            const float time = TimeToLand(*product, catchY);
            // The pointer's travel before landing plus half the tray: 0.2 s and a half tray of 60
            // give 180 + 60 = 240 pixels.
            const float reach = kPointerSpeed * time + halfTray;
            if (time > 0.0f && std::fabs(product->GetPosition().x - heroX) <= reach && time < targetTime) {
                target = product.get();
                targetTime = time;
            }
        }
        // Drops products that are gone, so that a new one allocated at an old address is not taken
        // for one already noticed.
        seenSince.swap(stillSeen);
        float wantX = target ? target->GetPosition().x : heroX;
        // Step aside from a bad product about to land where the tray would be.
        for (const auto& product : level.GetFalling()) {
            if (!product->IsBad() || frame - seenSince[product.get()] < kReactionFrames)
                continue;
            const float time = TimeToLand(*product, catchY);
            // Half the tray, the product's right extent and a margin of 8. With 60 and 30 this is
            // 98: a bad product at 400 and a wanted x of 420 give 498. A gap of zero goes right,
            // and the moved wantX is what the next bad product is tested against.
            const float clear = halfTray + product->GetLocalBox().GetMax().x + 8.0f;
            const float gap = wantX - product->GetPosition().x;
            if (time > 0.0f && time < kDanger && std::fabs(gap) < clear)
                wantX = product->GetPosition().x + (gap >= 0.0f ? clear : -clear);
        }
        const float wantPointer = wantX - level.GetCursorOffset();
        // Limits the move to one frame's step; the rest of the way is left to later frames.
        pointerX += std::clamp(wantPointer - pointerX, -kStep, kStep);
        runner.Move(CV50::TPoint(int(std::lround(pointerX)), 400));
    }
    cDataContainer* blackboard = cDataContainer::GetInstance();
    return blackboard ? blackboard->GetInt(CV50::str("stacker_mg_curr_subs"), 0, contentNumber::kTally) : 0;
}
