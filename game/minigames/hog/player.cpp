// TFHHogPlayer: the first listed name whose object is still on the scene, after a second of
// looking.
#include "minigames/hog/player.h"

#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/delegate.h"
#include "framework/script_state.h"
#include "minigames/hog/level.h"
#include "minigames/hog/panel_status.h"
#include "minigames/level_runner.h"
#include "script/lua_value.h"
#include "ui/window_style.h"

// Plays a level without a person. MakePanel builds a status panel from a small Lua style and ties
// it to the level's pick event; Play then runs level and panel frame by frame and clicks the
// object FirstListed chooses. Level and panel must belong together, because the panel's list
// decides both what is clicked and what may be picked.
std::unique_ptr<TFHHogPanelStatus> TFHHogPlayer::MakePanel(TFHHogLevel& level)
{
    lua_State* L = GameScriptState();
    if (!L || luaL_dostring(L, "return { order_start_position_x = 865, order_start_position_y = 150, "
                               "order_additional_offset = 14, order_max_visible = 4, order_text_size = 26, "
                               "order_text_line_padding = 2, pic_progress_back_pos_x = 865, "
                               "pic_progress_back_pos_y = 452, pic_reward_pos_x = 812, pic_reward_pos_y = 612 }") != 0)
        return nullptr;
    CV50::TLuaTable table(L);
    CV50::TWindowStyle style(&table);
    auto panel = std::make_unique<TFHHogPanelStatus>();
    panel->Init(style);
    // The delegate holds a plain pointer, so the returned panel has to outlive the level's use of
    // this event.
    level.mPickEvent.Subscribe(MakeDelegate(panel.get(), &TFHHogPanelStatus::AllowPickObject));
    return panel;
}

const TFHHogObject* TFHHogPlayer::FirstListed(const TFHHogLevel& level, const TFHHogPanelStatus& panel)
{
    if (!panel.GetOrders())
        return nullptr;
    for (const auto& order : panel.GetOrders()->GetOrders()) {
        if (order.mState != TFHHogOrders::kOrderShown)
            continue;
        // Found objects can still carry the label, so hidden ones are passed over.
        for (const auto& [layer, object] : level.GetObjectsToFind())
            if (object->GetLabel() == order.mLabel && object->IsVisible())
                return object;
    }
    return nullptr;
}

int TFHHogPlayer::Play(TFHMgLevelRunner& runner, TFHHogLevel& level, TFHHogPanelStatus& panel, int maxFrames)
{
    int looking = 0;
    for (int frame = 0; frame < maxFrames && !level.Finished(); ++frame) {
        runner.Frame();
        panel.OnTaskAnimate();
        // The counter rises only in play, as the first test skips the increment otherwise. Once it
        // reaches kSpotFrames it stays there until a click, so an empty search is repeated on the
        // next frame.
        if (level.GetState() != TFHMgLevel::kPlay || ++looking < kSpotFrames)
            continue;
        if (const TFHHogObject* object = FirstListed(level, panel)) {
            runner.Click(CV50::TPoint(int(object->GetPosition().x), int(object->GetPosition().y)));
            looking = 0;
        }
    }
    cDataContainer* blackboard = cDataContainer::GetInstance();
    // Without the data container the tally reads as 0.
    return blackboard ? blackboard->GetInt(CV50::str("hog_mg_curr_subs"), 0, contentNumber::kTally) : 0;
}
