// TFHHogPanelStatus: the dish picture is named by the current level file; the panel's
// pictures stay where the style puts them while the window slides.
#include "minigames/hog/panel_status.h"

#include "framework/fx_support.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "minigames/hog/effects.h"
#include "minigames/hog/level.h"
#include "minigames/hog/tutorial_steps.h"
#include "minigames/mg_data.h"
#include "minigames/score.h"
#include "minigames/tutorial.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "ui/window_style.h"

using CV50::str;

namespace {
// Turns shared counters into what the status panel shows. Init reads the style and the level,
// builds the sprites and the order list, and publishes target positions for other code;
// RegisterSprites then puts the panel's own sprites up for drawing. UpdateProgress takes arrived
// pictures and dishes and turns them into fill, combo and result, while OnTaskAnimate drives the
// order list, the combo clock and requests for a bonus dish. Each counter or flag is set back to 0
// once it has been taken.
constexpr float kDishTrailInterval = 0.05f;

CV50::TVec2 PositionOf(CV50::TSprite& sprite)
{
    return CV50::TVec2(sprite.GetDrawSpec().mMatrix.m[2][0], sprite.GetDrawSpec().mMatrix.m[2][1]);
}

void PlaceSprite(CV50::TSprite& sprite, const CV50::TVec2& position)
{
    sprite.GetDrawSpec().mMatrix.m[2][0] = position.x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = position.y;
}

void ResumeTutorialIf(unsigned step)
{
    if (TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance())
        tutorial->ResumeIf(step);
}
} // namespace

CV50::TWindow* TFHHogPanelStatusDynamicCreate()
{
    return new TFHHogPanelStatus;
}

CV50::TClassId TFHHogPanelStatus::ClassId()
{
    // The factory's address serves as the id, since no two different functions share one.
    return reinterpret_cast<CV50::TClassId>(&TFHHogPanelStatusDynamicCreate);
}

TFHHogPanelStatus::TFHHogPanelStatus() = default;

TFHHogPanelStatus::~TFHHogPanelStatus()
{
    // The order lines' sprites are not listed, because the order list takes them out in its own
    // destructor.
    for (const auto* sprite : {&mBackgroundSprite, &mHolderSprite, &mRewardSprite, &mProgressBackSprite, &mProgressSprite})
        fx::RemoveSprite(*sprite);
}

void TFHHogPanelStatus::Init(CV50::TWindowStyle& style)
{
    TFHMgComboPanel::Init(style);
    const TiXmlElement* level = TFHHogLevel::GetLevelXml();
    // Kept as a member because the flying dish and the bonus dish use the same picture later.
    mDishTexture = mg::Attribute(level, "dish_texture");
    // Joins a prefix to the key endings: "pic_reward" reads "pic_reward_pos_x" and
    // "pic_reward_pos_y".
    auto position = [&style](const str& prefix) {
        return CV50::TVec2(style.GetFloat(prefix + str("_pos_x"), contentNumber::kCoordinate, 0),
                           style.GetFloat(prefix + str("_pos_y"), contentNumber::kCoordinate, 0));
    };
    auto picture = [&style, &position](const str& texture, const char* prefix) {
        std::shared_ptr<CV50::TSprite> sprite = CV50::TSprite::Create(0, nullptr);
        sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
        sprite->SetTexture(fx::Texture(texture, false));
        sprite->SetLayer(style.GetInt(str(prefix) + str("_layer"), contentNumber::kLayer, 0));
        PlaceSprite(*sprite, position(str(prefix)));
        return sprite;
    };
    auto text = [&style](const char* key) { return style.GetString(str(key), str()); };
    mBackgroundSprite = picture(text("pic_background_texture"), "pic_background");
    mHolderSprite = picture(text("pic_holder_texture"), "pic_holder");
    mRewardSprite = picture(mDishTexture, "pic_reward");
    mProgressBackSprite = picture(text("pic_progress_back_texture"), "pic_progress_back");
    // The fill draws the left part of the dish from its top-left corner, centred where the
    // style says.
    mProgressSprite = picture(mDishTexture, "pic_progress");
    const std::shared_ptr<CV50::TTexture>& dish = mProgressSprite->GetTexture();
    const int width = dish ? dish->GetWidth() : 0, height = dish ? dish->GetHeight() : 0;
    // The halves are whole-number divisions: a dish 101 wide is moved left by 50. Without a
    // picture both are 0 and the styled position stands.
    PlaceSprite(*mProgressSprite, position(str("pic_progress")) - CV50::TVec2(float(width / 2), float(height / 2)));
    CV50::TDrawSpec& fill = mProgressSprite->GetDrawSpec();
    fill.mFlags |= CV50::kDrawOwnOrigin | CV50::kDrawSourceRect;
    // Empty at first, so none of the dish is drawn until its progress is set.
    fill.mSourceRect = CV50::TRect(0, 0, 0, 0);

    mComboTimerSprite = CV50::TAnimatedSprite::Create(0);
    mComboTimerSprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    mComboTimerSprite->SetTexture(fx::Texture(text("pic_combo_timer_texture"), false));
    mComboTimerSprite->SetLayer(style.GetInt(str("pic_combo_timer_layer"), contentNumber::kLayer, 0));
    PlaceSprite(*mComboTimerSprite, position(str("pic_combo_timer")));
    mComboTimerSprite->SetVisible(false);

    mOrders = std::make_unique<TFHHogOrders>(TFHHogOrders::sOrderParams::FromStyle(style));
    mOrders->Load(level);
    // Found pictures fly to the dish frame.
    const CV50::TVec2 frame = PositionOf(*mProgressBackSprite);
    mg::SetFloat("hog_mg_collect_target_x", frame.x);
    mg::SetFloat("hog_mg_collect_target_y", frame.y);
    mg::SetFloat("hog_mg_timer_pos_x", float(style.GetInt(str("timer_pos_x"), contentNumber::kCoordinate, 0)));
    mg::SetFloat("hog_mg_timer_pos_y", float(style.GetInt(str("timer_pos_y"), contentNumber::kCoordinate, 0)));
}

void TFHHogPanelStatus::ScoreMade()
{
    // Needs mScore to exist already, since the subscription is made on it directly.
    mScore->mOnShown.Subscribe(MakeDelegate(this, &TFHHogPanelStatus::OnScoreShown));
}

void TFHHogPanelStatus::RegisterSprites()
{
    // The order lines are left out: TFHHogOrders::Load has already added theirs.
    for (const auto* sprite : {&mBackgroundSprite, &mHolderSprite, &mRewardSprite, &mProgressBackSprite, &mProgressSprite})
        fx::AddSprite(*sprite);
    fx::AddSprite(mComboTimerSprite);
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

void TFHHogPanelStatus::Reset()
{
    TFHMgComboPanel::Reset();
    // Reset rebuilds the list from the current level, so finds from the last round are forgotten.
    // The checks here and below let it run before Init has made these parts.
    if (mOrders)
        mOrders->Load(TFHHogLevel::GetLevelXml());
    ResetCombo();
    mDishItems = 0;
    if (mProgressSprite)
        TUtils::SetSpriteProgress(mProgressSprite.get(), 0.0f);
}

bool TFHHogPanelStatus::AllowPickObject(str label)
{
    // Without an order list every pick is refused.
    return mOrders && mOrders->AllowPick(label);
}

void TFHHogPanelStatus::UpdateProgress()
{
    // At least 1, because the fill below divides by it.
    const int perDish = std::max(mg::GetInt("hog_mg_points_for_sub", contentNumber::kSmallCount, 1), 1);
    const int arrived = mg::GetInt("hog_mg_item_collected", contentNumber::kTally);
    // Taken in full here, so the same arrivals are not counted on the next call.
    if (arrived != 0)
        mg::SetInt("hog_mg_item_collected", 0);
    // One pass per picture lets a batch finish a dish and begin the next. With five to a dish,
    // four in and three arriving, the first completes it and the other two leave mDishItems at 2,
    // a fill of 0.4.
    for (int i = 0; i < arrived && mProgressSprite; ++i) {
        const int before = mDishItems++;
        if (mDishItems >= perDish) {
            mDishItems -= perDish;
            // Sends a copy of the dish from the fill to the reward picture. The result is not
            // raised here but below, from "hog_mg_dish_collected".
            new TFHHogFxFlyImage(mDishTexture, PositionOf(*mProgressSprite), PositionOf(*mRewardSprite),
                                 kDishTrailInterval, 1.0f, 1.0f, 0.0f);
            // Every picture of the dish came within the combo time: the level adds time.
            if (!mComboBroken)
                RaiseComboBonus("hog_mg_combo_bonus", "hog_mg_fx_bonus_begin_x", "hog_mg_fx_bonus_begin_y");
            ResetCombo();
        } else if (before == 0 || !mComboBroken) {
            // The first picture of a dish starts the combo whatever mComboBroken says. Later ones
            // renew it only while it is unbroken, so a dish that was once too slow cannot win it
            // back.
            StartCombo();
            ResumeTutorialIf(kHogCollectProgress);
        }
        // After a completed dish the count is back at 0, so this also empties the fill.
        TUtils::SetSpriteProgress(mProgressSprite.get(), float(mDishItems) / float(perDish));
        ResumeTutorialIf(kHogCollectItem2);
    }
    // Dishes landing in the same frame all count.
    const int dishes = mg::GetInt("hog_mg_dish_collected", contentNumber::kTally);
    if (dishes > 0) {
        mg::SetInt("hog_mg_dish_collected", 0);
        mg::SetInt(kHiddenObjects.mResultKey, mg::GetInt(kHiddenObjects.mResultKey, contentNumber::kTally) + dishes);
    }
    // Set on every call, so a result changed elsewhere reaches the counter as well.
    if (mScore)
        mScore->SetScore(mg::GetInt(kHiddenObjects.mResultKey, contentNumber::kTally));
}

bool TFHHogPanelStatus::OnTaskAnimate()
{
    TFHMgComboPanel::OnTaskAnimate();
    TUtils* utils = TUtils::GetInstance();
    // Without the utilities no time passes, and nothing slides or runs down.
    float dt = utils ? utils->GetTimer(TUtils::kInterfaceTimer).GetTickTime() : 0.0f;
    // Stands before the tutorial check on purpose of order: the list goes on sliding and striking
    // with the real time, while a locked timer stops only the combo below.
    if (mOrders)
        mOrders->Update(dt);
    const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    if (tutorial && tutorial->LockedTimer())
        dt = 0.0f;
    UpdateCombo(dt);
    if (mg::GetInt("hog_mg_create_bonus_dish", contentNumber::kFlag) == 1) {
        // Cleared first, so one request makes one dish.
        mg::SetInt("hog_mg_create_bonus_dish", 0);
        CreateBonusDish();
    }
    return true;
}

void TFHHogPanelStatus::CreateBonusDish()
{
    // Starts at the progress frame and ends at the reward; before Init there is no frame, and the
    // request is dropped.
    if (mProgressBackSprite)
        new TFHHogFxBonusDish(mDishTexture, PositionOf(*mProgressBackSprite), PositionOf(*mRewardSprite),
                              mg::GetFloat("hog_mg_bonus_dish_delay", contentNumber::kSeconds));
}

void TFHHogPanelStatus::StartCombo()
{
    // Read at each start, so a changed time takes effect with the next picture that renews the
    // combo.
    StartComboTimer(mg::GetFloat("hog_mg_combo_time", contentNumber::kSeconds));
}

void TFHHogPanelStatus::OnScoreShown()
{
    ResumeTutorialIf(kHogCollectComplete);
}
