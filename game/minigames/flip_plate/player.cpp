// TFHFpPlayer: the first wanted plate in the level's order that has been shown long enough.
#include "minigames/flip_plate/player.h"

#include "framework/content_number.h"
#include "framework/data_container.h"
#include "minigames/flip_plate/level.h"
#include "minigames/level_runner.h"

// Runs the level frame by frame, noting for each wanted plate the frame it was first seen shown.
// An entry is erased as soon as its plate stops being wanted, so the reaction time starts anew: a
// plate first seen at frame 100 can be clicked from frame 118. If several are ready, the first in
// the level's order is taken. The click gap starts out already elapsed, so the first click waits
// only for the reaction.
int TFHFpPlayer::Play(TFHMgLevelRunner& runner, TFHFpLevel& level, int maxFrames)
{
    std::map<const TFHFpObject*, int> shownSince;
    int lastClick = -kClickGapFrames;
    for (int frame = 0; frame < maxFrames && !level.Finished(); ++frame) {
        runner.Frame();
        const TFHFpObject* target = nullptr;
        for (const auto& plate : level.GetPlates()) {
            const bool wanted = plate->GetState() == TFHFpObject::kShown && plate->GetType() == level.GetNeedType();
            if (!wanted) {
                shownSince.erase(plate.get());
                continue;
            }
            const int since = shownSince.emplace(plate.get(), frame).first->second;
            if (!target && frame - since >= kReactionFrames)
                target = plate.get();
        }
        if (target && frame - lastClick >= kClickGapFrames) {
            runner.Click(CV50::TPoint(int(target->GetPosition().x), int(target->GetPosition().y)));
            lastClick = frame;
        }
    }
    cDataContainer* blackboard = cDataContainer::GetInstance();
    return blackboard ? blackboard->GetInt(CV50::str("fp_mg_curr_subs"), 0, contentNumber::kTally) : 0;
}
