// TFHFpPanelStatus: only x moves while it slides.
#include "minigames/flip_plate/panel_status.h"

#include "framework/data_container.h"
#include "framework/fx_support.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "minigames/flip_plate/object.h"
#include "minigames/score.h"
#include "minigames/tutorial.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

using CV50::str;

namespace {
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
    TWindow::Init(style);
    auto number = [&style](const char* key) { return float(style.GetNumber(str(key), 0.0)); };
    mStartPos = CV50::TVec2(number("start_pos_x"), number("start_pos_y"));
    mEndPos = CV50::TVec2(number("end_pos_x"), number("end_pos_y"));
    mMoveSpeed = number("move_speed");
    mPos = mStartPos;
    Place();
    const CV50::TVec2 reward(float(style.GetInt(str("pic_reward_pos_x"), 0)), float(style.GetInt(str("pic_reward_pos_y"), 0)));
    mRewardSprite = CV50::TSprite::Create(kRewardLayer, fx::Texture(str("ui/empty"), false));
    mRewardShadowSprite = CV50::TSprite::Create(kRewardShadowLayer, fx::Texture(str("minigame_flip_the_plate/shadow"), false));
    for (const auto& sprite : {mRewardSprite, mRewardShadowSprite})
        sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    mRewardSprite->GetDrawSpec().mMatrix.m[2][0] = reward.x;
    mRewardSprite->GetDrawSpec().mMatrix.m[2][1] = reward.y;
    mRewardShadowSprite->GetDrawSpec().mMatrix.m[2][0] = reward.x;
    mRewardShadowSprite->GetDrawSpec().mMatrix.m[2][1] = reward.y + 5.0f;
    if (cDataContainer* blackboard = cDataContainer::GetInstance()) {
        blackboard->SetFloat(str("fp_mg_curr_effect_target_x"), reward.x + mPos.x);
        blackboard->SetFloat(str("fp_mg_curr_effect_target_y"), reward.y + mPos.y);
        blackboard->SetFloat(str("fp_mg_timer_pos_x"), float(style.GetInt(str("timer_pos_x"), 0)));
        blackboard->SetFloat(str("fp_mg_timer_pos_y"), float(style.GetInt(str("timer_pos_y"), 0)));
    }
}

void TFHFpPanelStatus::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    mScore = std::make_unique<TFHMgScore>(style);
    mScore->mOnShown.Subscribe(MakeDelegate(this, &TFHFpPanelStatus::OnScoreShown));
    UpdateProgress();
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
}

void TFHFpPanelStatus::Place()
{
    SetWindowPos(int(mPos.x), int(mPos.y));
}

void TFHFpPanelStatus::RegisterSprites()
{
    fx::AddSprite(mRewardSprite);
    fx::AddSprite(mRewardShadowSprite);
}

void TFHFpPanelStatus::Show()
{
    mShowing = true;
    mHiding = false;
    mPos = mStartPos;
    Place();
}

void TFHFpPanelStatus::Hide()
{
    mShowing = false;
    mHiding = true;
}

void TFHFpPanelStatus::Reset()
{
    if (mScore)
        mScore->Reset();
}

void TFHFpPanelStatus::Showing(float dt)
{
    mPos.x -= dt * mMoveSpeed;
    if (mPos.x <= mEndPos.x) {
        mPos = mEndPos;
        mShowing = false;
    }
    Place();
}

void TFHFpPanelStatus::Hiding(float dt)
{
    mPos.x += dt * mMoveSpeed;
    if (mPos.x >= mStartPos.x) {
        mPos = mStartPos;
        mHiding = false;
    }
    Place();
}

void TFHFpPanelStatus::SetNeedType(int type)
{
    if (mRewardSprite)
        mRewardSprite->SetTexture(fx::Texture(TFHFpObject::TextureName(type), false));
}

void TFHFpPanelStatus::UpdateProgress()
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    if (!blackboard)
        return;
    if (mScore && blackboard->GetInt(str("fp_mg_update_subs"), 0) != 0)
        mScore->SetScore(blackboard->GetInt(str("fp_mg_curr_subs"), 0));
    SetNeedType(blackboard->GetInt(str("fp_mg_need_type"), 0));
}

void TFHFpPanelStatus::OnScoreShown()
{
    if (TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance())
        tutorial->ResumeIf(3);
}

bool TFHFpPanelStatus::OnTaskAnimate()
{
    TUtils* utils = TUtils::GetInstance();
    const float dt = utils ? utils->GetTimer(TUtils::kInterfaceTimer).GetTickTime() : 0.0f;
    if (mShowing)
        Showing(dt);
    else if (mHiding)
        Hiding(dt);
    UpdateProgress();
    if (mScore)
        mScore->Update();
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}
