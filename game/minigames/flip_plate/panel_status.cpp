// TFHFpPanelStatus: the wanted plate's picture follows the level's wanted type.
#include "minigames/flip_plate/panel_status.h"

#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/fx_support.h"
#include "framework/sprite_holder.h"
#include "minigames/flip_plate/object.h"
#include "minigames/score.h"
#include "minigames/tutorial.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "ui/window_style.h"

using CV50::str;

namespace {
// Shows the wanted plate and the counter of completed sets, both read from the blackboard in
// UpdateProgress. Init creates the sprites and writes the screen points that other code needs;
// TFHFpObject::RunEffect reads the flight target from there, so Init has to run before the first
// set is completed. RegisterSprites then hands the sprites to the holder, and the destructor takes
// them out.
constexpr int kRewardLayer = 110, kRewardShadowLayer = 109;
}

CV50::TWindow* TFHFpPanelStatusDynamicCreate()
{
    return new TFHFpPanelStatus;
}

CV50::TClassId TFHFpPanelStatus::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHFpPanelStatusDynamicCreate);
}

TFHFpPanelStatus::TFHFpPanelStatus() = default;

TFHFpPanelStatus::~TFHFpPanelStatus()
{
    fx::RemoveSprite(mRewardSprite);
    fx::RemoveSprite(mRewardShadowSprite);
}

void TFHFpPanelStatus::Init(CV50::TWindowStyle& style)
{
    TFHMgSlidingPanel::Init(style);
    auto pixel = [&style](const char* key) { return float(style.GetInt(str(key), contentNumber::kCoordinate, 0)); };
    const CV50::TVec2 reward(pixel("pic_reward_pos_x"), pixel("pic_reward_pos_y"));
    mRewardSprite = CV50::TSprite::Create(kRewardLayer, fx::Texture(str("ui/empty"), false));
    mRewardShadowSprite = CV50::TSprite::Create(kRewardShadowLayer, fx::Texture(str("minigame_flip_the_plate/shadow"), false));
    for (const auto& sprite : {mRewardSprite, mRewardShadowSprite})
        sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    mRewardSprite->GetDrawSpec().mMatrix.m[2][0] = reward.x;
    mRewardSprite->GetDrawSpec().mMatrix.m[2][1] = reward.y;
    mRewardShadowSprite->GetDrawSpec().mMatrix.m[2][0] = reward.x;
    mRewardShadowSprite->GetDrawSpec().mMatrix.m[2][1] = reward.y + 5.0f;
    if (cDataContainer* blackboard = cDataContainer::GetInstance()) {
        // The target is the reward point plus the panel's position at this moment: a reward x of
        // 40 in a panel at 800 gives 840. It is written once, so moving the panel later does not
        // change it.
        blackboard->SetFloat(str("fp_mg_curr_effect_target_x"), reward.x + GetPos().x);
        blackboard->SetFloat(str("fp_mg_curr_effect_target_y"), reward.y + GetPos().y);
        blackboard->SetFloat(str("fp_mg_timer_pos_x"), pixel("timer_pos_x"));
        blackboard->SetFloat(str("fp_mg_timer_pos_y"), pixel("timer_pos_y"));
    }
}

void TFHFpPanelStatus::ScoreMade()
{
    mScore->mOnShown.Subscribe(MakeDelegate(this, &TFHFpPanelStatus::OnScoreShown));
}

void TFHFpPanelStatus::RegisterSprites()
{
    fx::AddSprite(mRewardSprite);
    fx::AddSprite(mRewardShadowSprite);
}

void TFHFpPanelStatus::SetNeedType(int type)
{
    // The sprite is null until Init has run. Type 0 gives the empty plate's picture.
    if (mRewardSprite)
        mRewardSprite->SetTexture(fx::Texture(TFHFpObject::TextureName(type), false));
}

void TFHFpPanelStatus::UpdateProgress()
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    if (!blackboard)
        return;
    // The counter keeps its old number while the flag is 0, whereas the wanted picture below is
    // refreshed on every call.
    if (mScore && blackboard->GetInt(str("fp_mg_update_subs"), 0, contentNumber::kFlag) != 0)
        mScore->SetScore(blackboard->GetInt(str("fp_mg_curr_subs"), 0, contentNumber::kTally));
    SetNeedType(blackboard->GetInt(str("fp_mg_need_type"), 0, contentNumber::kSmallCount));
}

void TFHFpPanelStatus::OnScoreShown()
{
    // Step 3 is kFpCollectComplete in the tutorial's step table.
    if (TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance())
        tutorial->ResumeIf(3);
}
