// TFHUaPanelStatus: the level's news comes through the blackboard; arrivals are taken from
// the collect pictures' list one by one, so that pictures landing together all count.
#include "minigames/up_in_the_air/panel_status.h"

#include "framework/data_container.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "minigames/mg_data.h"
#include "minigames/score.h"
#include "minigames/tutorial.h"
#include "minigames/up_in_the_air/effects.h"
#include "minigames/up_in_the_air/tutorial_steps.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "ui/window_style.h"

#include <algorithm>

using CV50::str;

namespace {
// Shows the recipe, the collected products and the combo, driven by flags on the blackboard that
// UpdateProgress polls. A load flag fills the slots from the recipe, arrivals light them, and a
// completed set sends its pictures to the dish and raises the counter flag. That last flag waits
// until no flying picture is left before the score changes. The slots built in Init are shared by
// all these steps, and their product sprites' positions also serve as flight targets, flight
// starts and places for the combo timer. Init must therefore run before recipes or arrivals can
// have an effect.
constexpr int kSlotProductLayer = 109, kSlotTicketLayer = 110, kSlotIconLayer = 111, kComboTimerLayer = 112, kDishLayer = 110;
constexpr const char* kUaWorldFolder = "minigame_up_in_the_air/{world}/";

std::shared_ptr<CV50::TSprite> SlotSprite(int layer, const str& texture, const CV50::TVec2& position)
{
    auto sprite = CV50::TSprite::Create(layer, texture.bytes() ? fx::Texture(texture, false) : nullptr);
    sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    sprite->GetDrawSpec().mMatrix = fx::Transform(1.0f, 1.0f, 0.0f, position);
    return sprite;
}

CV50::TVec2 PositionOf(const std::shared_ptr<CV50::TSprite>& sprite)
{
    // The matrix keeps its translation in the third row, so the sprite itself is the record of
    // where a slot lies.
    const CV50::TMat3& matrix = sprite->GetDrawSpec().mMatrix;
    return CV50::TVec2(matrix.m[2][0], matrix.m[2][1]);
}
} // namespace

CV50::TWindow* TFHUaPanelStatusDynamicCreate()
{
    return new TFHUaPanelStatus;
}

CV50::TClassId TFHUaPanelStatus::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHUaPanelStatusDynamicCreate);
}

TFHUaPanelStatus::TFHUaPanelStatus() = default;

TFHUaPanelStatus::~TFHUaPanelStatus()
{
    fx::RemoveSprite(mRewardSprite);
    for (const sProduct& slot : mSlots)
        for (const auto& sprite : {slot.mTicketSprite, slot.mIconSprite, slot.mProductSprite})
            fx::RemoveSprite(sprite);
}

void TFHUaPanelStatus::Init(CV50::TWindowStyle& style)
{
    TFHMgComboPanel::Init(style);
    auto at = [&style](const str& x, const str& y) {
        return CV50::TVec2(float(style.GetInt(x, contentNumber::kCoordinate, 0)),
                           float(style.GetInt(y, contentNumber::kCoordinate, 0)));
    };
    // Only the place is known here; LoadRecipe gives the dish its picture.
    mRewardSprite = SlotSprite(kDishLayer, str(), at(str("pic_reward_pos_x"), str("pic_reward_pos_y")));
    mComboTimerSprite = CV50::TAnimatedSprite::Create(kComboTimerLayer);
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mComboTimerSprite->SetTexture(resources->GetAnimTexture(str("minigame_up_in_the_air/combo_timer"), false));
    mComboTimerSprite->SetVisible(false);
    const str folder(kUaWorldFolder);
    for (int n = 1; n <= kSlots; ++n) {
        // The style's keys count slots from 1, as in "ticket_1_pos_x", while the blackboard keys
        // read in LoadRecipe count from 0.
        auto key = [n](const char* pattern) { return str::getFormatted(pattern, n); };
        sProduct slot;
        slot.mTexture = folder + str("products/empty");
        slot.mTicketSprite = SlotSprite(kSlotTicketLayer, folder + key("icons_back_%d"), at(key("ticket_%d_pos_x"), key("ticket_%d_pos_y")));
        slot.mIconSprite = SlotSprite(kSlotIconLayer, folder + str("icons/empty"), at(key("icon_%d_pos_x"), key("icon_%d_pos_y")));
        slot.mProductSprite = SlotSprite(kSlotProductLayer, slot.mTexture, at(key("product_%d_pos_x"), key("product_%d_pos_y")));
        mSlots.push_back(slot);
    }
    const CV50::TVec2 timer = at(str("timer_pos_x"), str("timer_pos_y"));
    mg::SetFloat("ua_mg_timer_pos_x", timer.x);
    mg::SetFloat("ua_mg_timer_pos_y", timer.y);
}

void TFHUaPanelStatus::ScoreMade()
{
    // Needs mScore to exist already, since it is used without a check.
    mScore->mOnShown.Subscribe(MakeDelegate(this, &TFHUaPanelStatus::OnScoreShown));
}

bool TFHUaPanelStatus::OnTaskAnimate()
{
    TFHMgComboPanel::OnTaskAnimate();
    const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    // While the tutorial locks the timer, the combo gets a time step of zero and so does not run
    // down.
    UpdateCombo(tutorial && tutorial->LockedTimer() ? 0.0f : fx::GameTick());
    return true;
}

void TFHUaPanelStatus::RegisterSprites()
{
    fx::AddSprite(mRewardSprite);
    fx::AddSprite(mComboTimerSprite);
    for (const sProduct& slot : mSlots)
        for (const auto& sprite : {slot.mTicketSprite, slot.mIconSprite, slot.mProductSprite})
            fx::AddSprite(sprite);
}

void TFHUaPanelStatus::SetProductCount(int count)
{
    mSlotCount = count;
    // The clamp keeps the start index within the slots: a count of 2 hides only the third, a count
    // of 3 or more hides none, and a negative count hides them all.
    for (size_t i = size_t(std::clamp(count, 0, kSlots)); i < mSlots.size(); ++i)
        for (const auto& sprite : {mSlots[i].mTicketSprite, mSlots[i].mIconSprite, mSlots[i].mProductSprite})
            sprite->SetVisible(false);
}

void TFHUaPanelStatus::Reset()
{
    TFHMgComboPanel::Reset();
    ResetCombo();
    // Types, icons and stored textures stay, so the slots still show the same recipe, now
    // uncollected.
    for (sProduct& slot : mSlots) {
        slot.mCollected = false;
        slot.mProductSprite->SetTexture(fx::Texture(str(kUaWorldFolder) + str("products/empty"), false));
    }
}

void TFHUaPanelStatus::LoadRecipe()
{
    // Cleared first, so one request loads the recipe once and not on every frame.
    mg::SetInt("ua_mg_load_products", 0);
    cDataContainer* blackboard = cDataContainer::GetInstance();
    const str folder(kUaWorldFolder);
    for (size_t i = 0; i < mSlots.size() && blackboard; ++i) {
        sProduct& slot = mSlots[i];
        slot.mType = blackboard->GetInt(str::getFormatted("ua_mg_product_type_%d", int(i)), 0, contentNumber::kSmallCount);
        const str name = blackboard->GetStr(str::getFormatted("ua_mg_product_name_%d", int(i)), str());
        slot.mTexture = folder + str("products/") + name;
        slot.mIconSprite->SetTexture(fx::Texture(folder + str("icons/") + name, false));
        // The collected picture must land on the slot's product place, so that place is published
        // under the product's name, where TFHUaObject::Lock looks it up.
        const CV50::TVec2 target = PositionOf(slot.mProductSprite);
        blackboard->SetFloat(str("ua_mg_") + name + str("_effect_target_x"), target.x);
        blackboard->SetFloat(str("ua_mg_") + name + str("_effect_target_y"), target.y);
    }
    mRewardSprite->SetTexture(fx::Texture(folder + str("dishes/") + mg::GetStr("ua_mg_dish"), false));
}

void TFHUaPanelStatus::Arrived(int product)
{
    // Takes the first open slot of the type, so a recipe with the same product twice fills one
    // slot per arrival: with types 4, 4 and 7, two arrivals of 4 light slots 0 and 1. An arrival
    // with no open slot is dropped.
    const auto slot = std::find_if(mSlots.begin(), mSlots.end(), [product](const sProduct& s) {
        return s.mType == product && !s.mCollected;
    });
    if (slot == mSlots.end())
        return;
    slot->mCollected = true;
    slot->mProductSprite->SetTexture(fx::Texture(slot->mTexture, false));
    // With three slots, the first two arrivals raise the count to 1 and 2, and the third finds 2
    // >= 2 and leaves the timer alone. A broken combo is not started again by later arrivals, and
    // the tutorial step below is not resumed by them either.
    if (mComboBroken || mComboCount >= mSlotCount - 1)
        return;
    StartCombo(size_t(slot - mSlots.begin()));
    TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    if (tutorial && tutorial->GetCurrentStep() == kUaCollectTimer)
        tutorial->Resume();
}

void TFHUaPanelStatus::HandSetToDish()
{
    mg::SetInt("ua_mg_run_subs_effect", 0);
    // Checked before ResetCombo, so that the bonus depends on the combo as the finished set left
    // it.
    if (mComboRunning)
        RaiseComboBonus("ua_mg_combo_bonus", "ua_mg_fx_bonus_begin_x", "ua_mg_fx_bonus_begin_y");
    ResetCombo();
    // Only a request: UpdateProgress changes the score once the pictures launched below are gone.
    mg::SetInt("ua_mg_update_counter", 1);
    for (sProduct& slot : mSlots) {
        if (!slot.mCollected)
            continue;
        new TFHUaFxFlyImage(slot.mTexture, PositionOf(slot.mProductSprite), PositionOf(mRewardSprite), 0.05f, 1.0f, 1.0f,
                            0.0f);
        // The slot is emptied as soon as its picture takes off, so it can collect for the next set
        // during the flight.
        slot.mCollected = false;
        slot.mProductSprite->SetTexture(fx::Texture(str(kUaWorldFolder) + str("products/empty"), false));
    }
}

void TFHUaPanelStatus::UpdateProgress()
{
    // The dish sprite is made in Init, so nothing is polled before that.
    if (!mRewardSprite)
        return;
    if (mg::GetInt("ua_mg_load_products", contentNumber::kFlag) == 1)
        LoadRecipe();
    // Arrivals come after the recipe, whose types they are matched against, and before the set is
    // handed over, so that a last product landing in this frame is marked collected and flies to
    // the dish with the others.
    for (int product : TFHUaFxCollectImage::TakeArrivals())
        Arrived(product);
    if (mg::GetInt("ua_mg_run_subs_effect", contentNumber::kFlag) == 1 && mg::GetInt("ua_mg_update_subs", contentNumber::kFlag) == 1)
        HandSetToDish();
    // The flag stays up while pictures fly or the score does not exist yet, so the change is
    // delayed and not lost.
    if (mScore && mg::GetInt("ua_mg_update_counter", contentNumber::kFlag) == 1 && TStorage<TFHUaFxFlyImage>::Live().empty()) {
        mg::SetInt("ua_mg_update_counter", 0);
        mScore->SetScore(mg::GetInt("ua_mg_curr_subs", contentNumber::kTally));
    }
}

void TFHUaPanelStatus::StartCombo(size_t slot)
{
    ++mComboCount;
    // The one timer sprite moves to the slot that was just filled.
    mComboTimerSprite->GetDrawSpec().mMatrix = fx::Transform(1.0f, 1.0f, 0.0f, PositionOf(mSlots[slot].mProductSprite));
    StartComboTimer(mg::GetFloat("ua_mg_combo_time", contentNumber::kSeconds));
}

void TFHUaPanelStatus::ResetCombo()
{
    TFHMgComboPanel::ResetCombo();
    mComboCount = 0;
}

void TFHUaPanelStatus::OnScoreShown()
{
    if (TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance())
        tutorial->ResumeIf(kUaCollectComplete);
}
