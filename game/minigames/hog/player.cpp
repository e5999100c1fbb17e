// TFHHogPlayer: the first listed name whose object is still on the scene, after a second of
// looking.
#include "minigames/hog/player.h"

#include "framework/data_container.h"
#include "minigames/hog/level.h"
#include "minigames/hog/panel_status.h"
#include "minigames/level_runner.h"

namespace {

// The object of the first listed name still to be found, or null.
const TFHHogObject* FirstListed(const TFHHogLevel& level, const TFHHogPanelStatus& panel)
{
    if (!panel.GetOrders())
        return nullptr;
    for (const auto& order : panel.GetOrders()->GetOrders()) {
        if (order.mState != TFHHogOrders::kOrderShown)
            continue;
        for (const auto& [layer, object] : level.GetObjectsToFind())
            if (object->GetLabel() == order.mLabel && object->IsVisible())
                return object;
    }
    return nullptr;
}

} // namespace

int TFHHogPlayer::Play(TFHMgLevelRunner& runner, TFHHogLevel& level, TFHHogPanelStatus& panel, int maxFrames)
{
    int looking = 0;
    for (int frame = 0; frame < maxFrames && !level.Finished(); ++frame) {
        runner.Frame();
        panel.OnTaskAnimate();
        if (level.GetState() != TFHMgLevel::kPlay || ++looking < kSpotFrames)
            continue;
        if (const TFHHogObject* object = FirstListed(level, panel)) {
            runner.Click(CV50::TPoint(int(object->GetPosition().x), int(object->GetPosition().y)));
            looking = 0;
        }
    }
    cDataContainer* blackboard = cDataContainer::GetInstance();
    return blackboard ? blackboard->GetInt(CV50::str("hog_mg_curr_subs"), 0) : 0;
}
