// TFHUaLevel: a wave takes only idle objects and only products it can place, so it always
// ends; data outside what a set can be completed with is refused when read.
#include "minigames/up_in_the_air/level.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/data_container.h"
#include "framework/effect_registries.h"
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "minigames/fx_bonus.h"
#include "minigames/fx_stars.h"
#include "minigames/mg_data.h"
#include "minigames/tutorial.h"
#include "minigames/up_in_the_air/effects.h"
#include "minigames/up_in_the_air/tutorial_steps.h"

#include <algorithm>

using CV50::str;

namespace {
constexpr const char* kRecipesFile = "config/minigame_up_in_the_air/recipes_{world}.xml";
// The game's own effect registries, in the order the frame updates them.
using TUaEffects = TEffectRegistries<TFHMgFxBonus, TFHUaFxCollectImage, TFHUaFxFlyImage>;
} // namespace

TFHUaLevel::TFHUaLevel() : TFHMgLevel(kUpInTheAir)
{
    // The blackboard outlives runs: nothing of an earlier run's sets, bonus or arrivals counts.
    for (const char* key : {"ua_mg_curr_subs", "ua_mg_run_subs_effect", "ua_mg_update_subs", "ua_mg_update_counter",
                            "ua_mg_combo_bonus"})
        mg::SetInt(key, 0);
    mg::SetFloat("ua_mg_curr_time_bonus", 0.0f);
    mg::SetStr(TFHUaFxCollectImage::kArrivalsKey, str());
    // Matches the 0 just written to "ua_mg_update_subs"; SetBoardInt compares with this copy and
    // not with the blackboard, so the two must start equal.
    mUpdateSubs = 0;
    // The recipes come first: InitLevelData looks up the level's dish and the product names in
    // what this reads.
    LoadRecipes();
    InitLevelData();
}

TFHUaLevel::~TFHUaLevel()
{
    mObjects.clear();
    // The pictures still flying report their arrival as they go: the list is emptied after them.
    DestroyGameEffects();
    mg::SetStr(TFHUaFxCollectImage::kArrivalsKey, str());
}

void TFHUaLevel::LoadRecipes()
{
    // The name with the world filled in serves the error lines; GetXml is given the name with its
    // placeholder.
    mRecipesFile = str(kRecipesFile);
    TResourceManager::ReplaceWorldName(mRecipesFile);
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(str(kRecipesFile)) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    // Number 0 is registered before the file is checked, so that GetProductName can answer "empty"
    // even when there are no recipes.
    mProducts.registerTag(0, str("empty"));
    if (!root) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: Up in the air cannot read %s.", mRecipesFile));
        return;
    }
    mRecipesRead = true;
    const TiXmlElement* products = root->FirstChildElement("products");
    // The element names are the product names, numbered from 1 in file order; 0 stays the empty
    // entry.
    for (const TiXmlElement* product = products ? products->FirstChildElement() : nullptr; product;
         product = product->NextSiblingElement())
        mProducts.registerTag(++mProductCount, str(product->Value()));
    const TiXmlElement* recipes = root->FirstChildElement("recipes");
    for (const TiXmlElement* recipe = recipes ? recipes->FirstChildElement() : nullptr; recipe;
         recipe = recipe->NextSiblingElement()) {
        std::vector<int> entries;
        for (const char* attribute : {"product1", "product2", "product3"}) {
            const str name = mg::Attribute(recipe, attribute);
            // An absent attribute is a legal empty entry (0), while an unknown name becomes -1.
            // The -1 is kept so that CheckData refuses the level only if its own dish uses this
            // recipe.
            if (!name.bytes())
                entries.push_back(0);
            else if (mProducts.hasTag(name))
                entries.push_back(mProducts.parse(name));
            else {
                CV50::qnWriteDbg(str::getFormatted("ERROR: Up in the air %s: the recipe \"%s\" names the product \"%s\" "
                                                   "outside the product list.",
                                                   mRecipesFile, mg::Attribute(recipe, "dish"), name));
                entries.push_back(-1);
            }
        }
        mRecipes[mg::Attribute(recipe, "dish")] = entries;
    }
}

void TFHUaLevel::InitLevelData()
{
    str fileName;
    const TiXmlElement* minigame = LoadLevelElement("minigame", &fileName);
    ReadCommonData(minigame, "level_time");
    // Sizes and times are kept as start plus range, which PlayAfterClock scales by the elapsed
    // share. From 4 to 7 objects the range is 3; an end below the start gives a negative range and
    // a falling value.
    mWaveSizeStart = mg::FloatAttribute(minigame, "start_object_quantity", contentNumber::kSmallCount);
    mWaveSizeRange = mg::FloatAttribute(minigame, "end_object_quantity", contentNumber::kSmallCount) - mWaveSizeStart;
    mShowTimeStart = mg::FloatAttribute(minigame, "start_object_show_time", contentNumber::kSeconds);
    mShowTimeRange = mg::FloatAttribute(minigame, "end_object_show_time", contentNumber::kSeconds) - mShowTimeStart;
    mComboTimerCoef = mg::FloatAttribute(minigame, "combo_timer_coef", contentNumber::kFactor);
    mComboBonusCoef = mg::FloatAttribute(minigame, "combo_bonus_coef", contentNumber::kFactor);
    const str dish = mg::Attribute(minigame, "need_object_type");

    const auto recipe = mRecipes.find(dish);
    // An unknown dish still gets three zeros, because the loop below and Swap index the entries
    // without checking the size. CheckData refuses such a level by looking the dish up again.
    mRecipe = recipe != mRecipes.end() ? recipe->second : std::vector<int>(kRecipeEntries, 0);
    mRecipeSize = int(std::count_if(mRecipe.begin(), mRecipe.end(), [](int entry) { return entry != 0; }));
    InitNeedProducts();
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        for (int i = 0; i < kRecipeEntries; ++i) {
            // An unknown product (-1) is published as 0 with the name "empty".
            const int entry = std::max(mRecipe[size_t(i)], 0);
            blackboard->SetInt(str::getFormatted("ua_mg_product_type_%d", i), entry);
            blackboard->SetStr(str::getFormatted("ua_mg_product_name_%d", i), GetProductName(entry));
        }
    mg::SetStr("ua_mg_dish", dish);
    mg::SetInt("ua_mg_load_products", 1);

    const sMgHitBounds bounds =
        sMgHitBounds::FromAttributes(minigame ? minigame->FirstChildElement("bbox_object") : nullptr);
    // The points are read as the polygon is: attribute values in pairs, whatever their names.
    const std::vector<CV50::TVec2> starts =
        sMgHitBounds::FromAttributes(minigame ? minigame->FirstChildElement("start_points") : nullptr).mPolygon;
    const std::vector<CV50::TVec2> tops =
        sMgHitBounds::FromAttributes(minigame ? minigame->FirstChildElement("end_points") : nullptr).mPolygon;
    // Points without a partner in the other list are dropped. The index of a pair is the object's
    // index from here on, and the tutorial picks its objects by that index, so the order of the
    // points in the level file matters.
    for (size_t i = 0; i < std::min(starts.size(), tops.size()); ++i) {
        mObjects.push_back(std::make_unique<TFHUaObject>(bounds));
        mObjects.back()->SetPath(starts[i], tops[i]);
    }
    mPlayable = minigame && mRecipesRead && CheckData(minigame, fileName, dish, bounds);
    mWaveSize = mWaveSizeStart;
    mShowTime = mShowTimeStart;
    BuildTimeBar();
}

// Stops at the first broken rule, so later checks may rely on earlier ones. A level that fails
// leaves mPlayable false, and UpdateObjects then launches no wave.
bool TFHUaLevel::CheckData(const TiXmlElement* minigame, const str& fileName, const str& dish,
                           const sMgHitBounds& bounds)
{
    auto report = [&fileName](const str& what) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: The mini-game level %s: %s.", fileName, what));
        return false;
    };
    // A rule only numbers are breaking whose readers named them already refuses without a line.
    auto refuse = [&](std::initializer_list<const char*> breaking, const str& what) {
        // The list may hold nulls, which the callers pass for a number that is within its limits.
        return contentNumber::Named(minigame, breaking) ? false : report(what);
    };
    if (!mRecipes.count(dish))
        return report(str::getFormatted("\"need_object_type\" \"%s\" names no recipe of %s", dish, mRecipesFile));
    // Comes before the size check because mRecipeSize counts every entry other than 0, the unknown
    // ones included.
    if (std::count(mRecipe.begin(), mRecipe.end(), -1) != 0)
        return report(str::getFormatted("the recipe \"%s\" names a product outside the list of %s", dish, mRecipesFile));
    if (mRecipeSize == 0)
        return report(str::getFormatted("the recipe \"%s\" has no product", dish));
    // Swap fills up a wave with products that are not needed, so at least one must exist. mNeeded
    // holds distinct products: a recipe of 3, 3, 5 takes two away from the list, not three.
    if (mProductCount - int(mNeeded.size()) < 1)
        return report(str::getFormatted("%s lists no product outside the recipe \"%s\"", mRecipesFile, dish));
    if (mTimeTotal <= 0.0f)
        return refuse({"level_time"}, str("\"level_time\" must be above 0"));
    if (mObjects.empty())
        return report(str("\"start_points\" and \"end_points\" give no object"));
    if (bounds.mPolygon.size() < 3)
        return report(str("\"bbox_object\" needs 3 corners or more"));
    // Show time moves in a straight line between its two ends, so checking both ends covers the
    // values between them.
    const float showEnd = mShowTimeStart + mShowTimeRange;
    if (mShowTimeStart <= 0.0f || showEnd <= 0.0f)
        return refuse({mShowTimeStart <= 0.0f ? "start_object_show_time" : nullptr,
                       showEnd <= 0.0f ? "end_object_show_time" : nullptr},
                      str("the show times must be above 0"));
    // A wave must show every recipe entry; locked objects of a set stay out of the next waves.
    const std::set<int> entries(mRecipe.begin(), mRecipe.end());
    // Distinct entries count, the empty one among them, as Swap places each once: 3, 5, 0 needs
    // three places, 3, 3, 0 only two.
    const float least = float(entries.size());
    // At most all but one of the recipe's products can be locked while the set is unfinished. With
    // 10 objects and a recipe of 3, two may be locked, which leaves 8 for a wave.
    const float most = float(int(mObjects.size()) - (mRecipeSize - 1));
    const auto outside = [&](float size, const char* attribute) {
        return size < least || size > most ? attribute : nullptr;
    };
    const char* start = outside(mWaveSizeStart, "start_object_quantity");
    const char* end = outside(mWaveSizeStart + mWaveSizeRange, "end_object_quantity");
    if (start || end)
        return refuse({start, end},
                      str::getFormatted("the object quantities must lie between %d and %d", int(least), int(most)));
    return true;
}

str TFHUaLevel::GetProductName(int product) const
{
    return product >= 0 && product <= mProductCount ? mProducts.getTag(product) : str("empty");
}

// Called when the level is read and after each completed set. The set merges repeated products, so
// one click on a product settles all its entries; empty and unknown entries are never needed.
void TFHUaLevel::InitNeedProducts()
{
    mNeeded.clear();
    for (int entry : mRecipe)
        if (entry > 0)
            mNeeded.insert(entry);
}

// Also true when no object carries a needed product at all. OnMouseDown asks it after locking the
// clicked object, to learn whether the wave can still help the set.
bool TFHUaLevel::IsNoNeedTypes() const
{
    return std::all_of(mObjects.begin(), mObjects.end(), [this](const auto& object) {
        return !IsNeed(object->GetType()) || object->GetState() == TFHUaObject::kLocked;
    });
}

int TFHUaLevel::TutorialStep() const
{
    const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    return tutorial && !tutorial->IsOver() ? int(tutorial->GetCurrentStep()) : -1;
}

// With pending true the object is to carry a recipe entry, otherwise a filler. Steps 1 and 2 of
// the tutorial force a fixed object for the recipe entry, but only if it is idle; if not, the draw
// below decides.
TFHUaObject* TFHUaLevel::GetRandomObject(bool pending)
{
    const int step = TutorialStep();
    // The fixed indexes go up to 9, so a level with fewer than 10 objects gets the plain random
    // choice even during the tutorial.
    const bool pointing = step >= 0 && int(mObjects.size()) >= kTutorialObjects;
    if (pointing && pending && (step == kUaCollectPlate1 || step == kUaCollectPlate2)) {
        TFHUaObject* forced = mObjects[size_t(step == kUaCollectPlate1 ? kTutorialObject1 : kTutorialObject2)].get();
        if (forced->GetState() == TFHUaObject::kIdle)
            return forced;
    }
    // While the tutorial points, its objects carry only its products.
    const bool keepFree = pointing && !pending && step <= kUaCollectPlate2;
    std::vector<TFHUaObject*> idle;
    for (size_t i = 0; i < mObjects.size(); ++i) {
        const bool reserved = keepFree && (i == size_t(kTutorialObject1) || i == size_t(kTutorialSpare));
        if (!reserved && mObjects[i]->GetState() == TFHUaObject::kIdle)
            idle.push_back(mObjects[i].get());
    }
    // Null tells Swap that no object is left, which ends the wave early.
    return idle.empty() ? nullptr : idle[size_t(cRandom::RandRange(0, int(idle.size()) - 1))];
}

void TFHUaLevel::Swap()
{
    // A set, so a repeated product is placed once and entries come out in ascending order, the
    // empty 0 first. The first two tutorial steps put in a single entry: the second of the recipe,
    // then the first.
    std::set<int> pending;
    const int step = TutorialStep();
    if (step == kUaCollectPlate1)
        pending.insert(mRecipe[1]);
    else if (step == kUaCollectPlate2)
        pending.insert(mRecipe[0]);
    else
        pending.insert(mRecipe.begin(), mRecipe.end());
    std::vector<int> others;
    // The test is against what is still needed, not against the recipe: a product already
    // collected for this set can come up as a filler, and clicking it is a mistake. In a tutorial
    // wave the needed products not yet asked for stay out altogether.
    for (int product = 1; product <= mProductCount; ++product)
        if (!IsNeed(product))
            others.push_back(product);

    // Each turn uses up one idle object. With pending entries 0, 3, 5 and a size of 4, the wave
    // holds the empty entry, 3, 5 and one random filler.
    for (int n = std::max(contentNumber::ToInt(mWaveSize), 0); n > 0; --n) {
        TFHUaObject* object = GetRandomObject(!pending.empty());
        if (!object)
            break;
        int product = 0;
        if (!pending.empty()) {
            product = *pending.begin();
            pending.erase(pending.begin());
        } else if (!others.empty()) {
            product = others[size_t(cRandom::RandRange(0, int(others.size()) - 1))];
        } else {
            break;
        }
        object->SetType(product, GetProductName(product));
        object->SetShowTime(mShowTime);
        object->StartShow();
    }
    // The time the panel allows for the combo follows the show time of this wave: 2 seconds with a
    // coefficient of 1.5 give 3.
    mg::SetFloat("ua_mg_combo_time", mShowTime * mComboTimerCoef);
    mWaveStarted = true;
}

// Locked objects count as settled, so new waves start while an unfinished set keeps its collected
// products. Flying pictures hold the wave back only after CompleteSet has set mWaitEffects.
bool TFHUaLevel::FieldFree() const
{
    const bool settled = std::all_of(mObjects.begin(), mObjects.end(), [](const auto& object) {
        return object->GetState() == TFHUaObject::kIdle || object->GetState() == TFHUaObject::kLocked;
    });
    // A completed set's pictures fly to the panel, then from there to the dish.
    const bool flying = !TStorage<TFHUaFxCollectImage>::Live().empty() || !TStorage<TFHUaFxFlyImage>::Live().empty();
    return settled && !(mWaitEffects && flying);
}

void TFHUaLevel::PlayAfterClock(float)
{
    // The tutorial picks its target only when no object is rising any more.
    if (mWaveStarted && std::none_of(mObjects.begin(), mObjects.end(), [](const auto& object) {
            return object->GetState() == TFHUaObject::kRising;
        }))
        UpdateTutorialStep();
    // Granted before the elapsed share is taken, so that added time already counts in it and moves
    // wave size and show time back towards their start values.
    GrantComboBonus();
    // With 45 of 60 seconds left the share is 0.25, so a size going from 4 to 8 stands at 5. A
    // total of 0 gives the end values instead of a division by zero.
    const float elapsed = mTimeTotal > 0.0f ? 1.0f - mTimeLeft / mTimeTotal : 1.0f;
    mWaveSize = elapsed * mWaveSizeRange + mWaveSizeStart;
    mShowTime = elapsed * mShowTimeRange + mShowTimeStart;
}

void TFHUaLevel::GrantComboBonus()
{
    if (mg::GetInt("ua_mg_combo_bonus", contentNumber::kFlag) != 1)
        return;
    // Cleared before the state is checked, so that a bonus is granted once and a late one does not
    // stay on the blackboard.
    mg::SetInt("ua_mg_combo_bonus", 0);
    // A bonus due once the time has run out is dropped: the run ends.
    if (mState != kPlay)
        return;
    const float bonus = mShowTime * mComboBonusCoef;
    mTimeLeft += bonus;
    // Added to what the key already holds, so that two bonuses close together add up.
    mg::SetFloat(mInfo.mTimeBonusKey, mg::GetFloat(mInfo.mTimeBonusKey, contentNumber::kTimeChange) + bonus);
    auto* heart = new TFHMgFxBonus(
        str(mInfo.mBonusTexture),
        CV50::TVec2(mg::GetFloat("ua_mg_fx_bonus_begin_x", contentNumber::kCoordinate), mg::GetFloat("ua_mg_fx_bonus_begin_y", contentNumber::kCoordinate)),
        CV50::TVec2(mg::GetFloat(mInfo.mBonusEndX, contentNumber::kCoordinate), mg::GetFloat(mInfo.mBonusEndY, contentNumber::kCoordinate)), 0.05f, 1.0f, 1.0f, 0.0f);
    heart->mValue = bonus;
    heart->mKey = str(mInfo.mTimeBonusKey);
}

void TFHUaLevel::UpdateObjects(float dt)
{
    if (mState != kPlay)
        GrantComboBonus(); // drops a bonus the panel raised after the time ran out
    for (const auto& object : mObjects)
        object->Update(dt);
    // Checked after the objects have moved, so a wave can start in the same frame in which the
    // last one came to rest. The tutorial step kUaCollectComplete holds back new waves for as long
    // as it is current.
    if (mState == kPlay && mPlayable && FieldFree() && TutorialStep() != kUaCollectComplete) {
        mWaitEffects = false;
        Swap();
    }
}

// The caller's copy in last decides whether to write. A key kept this way must not be written by
// other means during the run, or copy and blackboard drift apart and a needed write is left out.
void TFHUaLevel::SetBoardInt(const char* key, int value, int& last)
{
    if (value != last)
        mg::SetInt(key, last = value);
}

void TFHUaLevel::PumpGameEffects()
{
    TUaEffects::Update();
    // Written after the pictures that arrived this frame are gone, so that the panel hands a
    // completed set to the dish before the level looks for the next wave.
    SetBoardInt("ua_mg_update_subs", TStorage<TFHUaFxCollectImage>::Live().empty() ? 1 : 0, mUpdateSubs);
}

bool TFHUaLevel::GameEffectsIdle() const
{
    return !TUaEffects::AnyAlive();
}

void TFHUaLevel::DestroyGameEffects()
{
    TUaEffects::DestroyAll();
}

void TFHUaLevel::UpdateTutorialStep()
{
    TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    const int step = TutorialStep();
    if (!tutorial || (step != kUaCollectPlate1 && step != kUaCollectPlate2))
        return;
    // The first unlocked object with a needed product becomes the target. Without one the step is
    // not resumed and the search is repeated on the next call.
    mTutorialTarget = nullptr;
    for (const auto& object : mObjects)
        if (object->GetState() != TFHUaObject::kLocked && IsNeed(object->GetType())) {
            mTutorialTarget = object.get();
            break;
        }
    if (mTutorialTarget)
        tutorial->Resume();
}

void TFHUaLevel::HitObjects(const CV50::TPoint& point)
{
    mHovered = nullptr;
    const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    // While the hint locks the objects only the target can be hit; with no target, nothing can.
    // Where objects overlap, the one with the lower index wins.
    const bool locked = tutorial && tutorial->LockedObjects();
    for (const auto& object : mObjects) {
        if (locked && object.get() != mTutorialTarget)
            continue;
        if (object->HitTest(point)) {
            mHovered = object.get();
            return;
        }
    }
}

bool TFHUaLevel::OnMouseMove(const CV50::TPoint& point)
{
    HitObjects(point);
    return true;
}

bool TFHUaLevel::OnMouseDown(const CV50::TPoint& point)
{
    TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    if (tutorial)
        tutorial->AddClick();
    // The press takes the object under its own point: the objects fly under a resting pointer,
    // and the hint's lock changes which of them a move could find.
    HitObjects(point);
    if (!mHovered)
        return true;
    // Once the play state is over a press is still consumed but changes nothing.
    if (mHovered->HitTest(point) && mState == kPlay) {
        const int product = mHovered->GetType();
        if (IsNeed(product)) {
            // A collect step ends with its product also when it is clicked before the hint
            // has pointed at it: else the step would wait for a product the set has.
            const int step = TutorialStep();
            if (tutorial && (mTutorialTarget || step == kUaCollectPlate1 || step == kUaCollectPlate2)) {
                tutorial->SkipStep(false);
                mTutorialTarget = nullptr;
            }
            fx::PlaySound(str("audio/sfx/minigame_up_in_the_air/right.ogg"));
            // Locking and erasing must both come before the tests below: they decide by the
            // products still missing and by the objects not yet locked. When the set is unfinished
            // and nothing in the air can help it, the rest falls to make room for a new wave, as
            // can happen in a tutorial wave with its single recipe product.
            mHovered->Lock();
            mNeeded.erase(product);
            if (mNeeded.empty())
                CompleteSet();
            else if (IsNoNeedTypes())
                for (const auto& object : mObjects)
                    if (object->GetState() != TFHUaObject::kLocked)
                        object->StartHide();
        } else if (product != 0) {
            // The empty entry (0) is neither needed nor wrong, so a click on it has no effect. A
            // wrong click leaves mNeeded alone, which is why the set keeps its progress.
            fx::PlaySound(str("audio/sfx/minigame_up_in_the_air/wrong.ogg"));
            for (const auto& object : mObjects)
                object->StartHide();
        }
    }
    mHovered = nullptr;
    return true;
}

// Runs right after the last needed product was locked, so the locked objects are exactly the ones
// whose pictures make up the set.
void TFHUaLevel::CompleteSet()
{
    ++mSets;
    mg::SetInt("ua_mg_curr_subs", mSets);
    for (const auto& object : mObjects) {
        if (object->GetState() == TFHUaObject::kLocked)
            object->RunEffect();
        else
            object->StartHide();
    }
    // Takes back the 1 that PumpGameEffects wrote while no collected picture was flying; it writes
    // 1 again once none is left. Going through SetBoardInt keeps mUpdateSubs in step, without
    // which that second write would be skipped.
    SetBoardInt("ua_mg_update_subs", 0, mUpdateSubs);
    mg::SetInt("ua_mg_run_subs_effect", 1);
    // Keeps FieldFree false while pictures fly; UpdateObjects clears it when it launches the next
    // wave.
    mWaitEffects = true;
    InitNeedProducts();
}

void TFHUaLevel::CheatContinue(unsigned count)
{
    mTimeLeft = 0.0f;
    DestroyEffects();
    mState = kFinished;
    // A count of 0 keeps the number of sets really collected. Only the blackboard result changes,
    // mSets does not.
    if (count != 0)
        mg::SetInt("ua_mg_curr_subs", int(count));
}
