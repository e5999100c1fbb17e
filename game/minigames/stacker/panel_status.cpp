// TFHStackerPanelStatus: the dish picture is named by the current level file.
#include "minigames/stacker/panel_status.h"

#include "framework/fx_support.h"
#include "framework/storage.h"
#include "minigames/mg_data.h"
#include "minigames/score.h"
#include "minigames/stacker/effects.h"
#include "minigames/stacker/level.h"
#include "minigames/tutorial.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "ui/window_style.h"

using CV50::str;

// Builds the stacker's status panel and feeds its counter. Init makes three sprites, two from the
// window style and the dish from the level's XML, and publishes the timer and dish positions by
// key for other code to read. RegisterSprites puts the sprites into the holder and the destructor
// takes them out. UpdateProgress passes the count of sets to the score, whose signals, subscribed
// in ScoreMade, resume waiting tutorial steps.
CV50::TWindow* TFHStackerPanelStatusDynamicCreate()
{
    return new TFHStackerPanelStatus;
}

CV50::TClassId TFHStackerPanelStatus::ClassId()
{
    // The creator function's address serves as the id, so a class needs a creator of its own to
    // stay distinct.
    return reinterpret_cast<CV50::TClassId>(&TFHStackerPanelStatusDynamicCreate);
}

TFHStackerPanelStatus::TFHStackerPanelStatus() = default;

TFHStackerPanelStatus::~TFHStackerPanelStatus()
{
    for (const auto* sprite : {&mBackground, &mHolderSprite, &mDish})
        fx::RemoveSprite(*sprite);
}

void TFHStackerPanelStatus::Init(CV50::TWindowStyle& style)
{
    TFHMgSlidingPanel::Init(style);
    // The prefix picks the style keys: "pic_dish" reads "pic_dish_layer", "pic_dish_pos_x" and
    // "pic_dish_pos_y". The texture is passed apart because the dish's name does not come from the
    // style.
    auto picture = [&style](const str& texture, const char* prefix) {
        const str key(prefix);
        std::shared_ptr<CV50::TSprite> sprite = CV50::TSprite::Create(0, nullptr);
        sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
        sprite->SetTexture(fx::Texture(texture, false));
        sprite->SetLayer(style.GetInt(key + str("_layer"), contentNumber::kLayer, 0));
        sprite->GetDrawSpec().mMatrix.m[2][0] = style.GetFloat(key + str("_pos_x"), contentNumber::kCoordinate, 0);
        sprite->GetDrawSpec().mMatrix.m[2][1] = style.GetFloat(key + str("_pos_y"), contentNumber::kCoordinate, 0);
        return sprite;
    };
    mBackground = picture(style.GetString(str("pic_background_texture"), str()), "pic_background");
    mHolderSprite = picture(style.GetString(str("pic_holder_texture"), str()), "pic_holder");
    mDish = picture(mg::Attribute(TFHStackerLevel::GetLevelXml(), "dish_texture"), "pic_dish");
    mg::SetFloat("stacker_mg_timer_pos_x", float(style.GetInt(str("timer_pos_x"), contentNumber::kCoordinate, 0)));
    mg::SetFloat("stacker_mg_timer_pos_y", float(style.GetInt(str("timer_pos_y"), contentNumber::kCoordinate, 0)));
    // Read back from the sprite, so that the published place and the drawn dish agree.
    mg::SetFloat("stacker_mg_dish_pos_x", mDish->GetDrawSpec().mMatrix.m[2][0]);
    mg::SetFloat("stacker_mg_dish_pos_y", mDish->GetDrawSpec().mMatrix.m[2][1]);
}

void TFHStackerPanelStatus::ScoreMade()
{
    // Needs mScore to be set already, since it is used here without a check.
    mScore->mOnShown.Subscribe(MakeDelegate(this, &TFHStackerPanelStatus::OnScoreShown));
    mScore->mOnChanged.Subscribe(MakeDelegate(this, &TFHStackerPanelStatus::OnScoreChanged));
}

void TFHStackerPanelStatus::RegisterSprites()
{
    for (const auto* sprite : {&mBackground, &mHolderSprite, &mDish})
        fx::AddSprite(*sprite);
}

void TFHStackerPanelStatus::UpdateProgress()
{
    // Sets finished together are counted together, once the last product has landed.
    if (mg::GetInt("stacker_mg_update_subs", contentNumber::kFlag) == 0 || !TStorage<TFHStFxFlyImage>::Live().empty())
        return;
    // The flag is cleared only past both checks, so a request made during a flight stays pending.
    // SetScore gets the total, not a difference: if the sets go from 2 to 4 during one flight, the
    // counter gets 4 in a single call.
    mg::SetInt("stacker_mg_update_subs", 0);
    if (mScore)
        mScore->SetScore(mg::GetInt("stacker_mg_curr_subs", contentNumber::kTally));
}

void TFHStackerPanelStatus::OnScoreShown()
{
    // Step 1 is kStCollectDish1; at another step ResumeIf does nothing.
    if (TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance())
        tutorial->ResumeIf(1);
}

void TFHStackerPanelStatus::OnScoreChanged()
{
    // Step 3 is kStCollectDish2.
    if (TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance())
        tutorial->ResumeIf(3);
}
