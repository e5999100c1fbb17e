// TFHUaPlayer: the first needed object in the level's order that has been up long enough.
#include "minigames/up_in_the_air/player.h"

#include "minigames/level_runner.h"
#include "minigames/up_in_the_air/level.h"

#include <map>

// Plays a level frame by frame: it notes when each object was thrown, clicks at most one needed
// object per frame, and returns the completed sets when the level finishes or the frames run out.
int TFHUaPlayer::Play(TFHMgLevelRunner& runner, TFHUaLevel& level, int maxFrames)
{
    std::map<const TFHUaObject*, int> thrownAt;
    // Set one gap back so that the first click need not wait.
    int lastClick = -kClickGapFrames;
    for (int frame = 0; frame < maxFrames && !level.Finished(); ++frame) {
        runner.Frame();
        const TFHUaObject* target = nullptr;
        for (const auto& object : level.GetObjects()) {
            const int state = object->GetState();
            if (state != TFHUaObject::kRising && state != TFHUaObject::kShown && state != TFHUaObject::kFalling) {
                thrownAt.erase(object.get());
                continue;
            }
            // An existing entry is kept, so this is the frame the throw was first seen: seen at
            // 100, clickable from 118.
            const int since = thrownAt.emplace(object.get(), frame).first->second;
            const bool hittable = state == TFHUaObject::kShown || state == TFHUaObject::kFalling;
            if (!target && hittable && level.IsNeed(object->GetType()) && frame - since >= kReactionFrames)
                target = object.get();
        }
        if (target && frame - lastClick >= kClickGapFrames) {
            runner.Click(CV50::TPoint(int(target->GetPosition().x), int(target->GetPosition().y)));
            lastClick = frame;
        }
    }
    return level.GetSets();
}
