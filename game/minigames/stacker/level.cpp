// TFHStackerLevel: every draw comes from the game's one generator (cRandom): the spawn
// delays, places and fall pieces, and the shuffles of the type bags and the bad blocks.
#include "minigames/stacker/level.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/bezier_function_set.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/effect_registries.h"
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "minigames/fx_bonus.h"
#include "minigames/fx_stars.h"
#include "minigames/mg_data.h"
#include "minigames/stacker/effects.h"
#include "minigames/tutorial.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "text/text_sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

using CV50::str;

namespace {
// Turns the game's XML files into a run: the numbers are read first, then the product types, which
// fill a queue through shuffled bags. Each update moves and catches the falling products, takes
// new ones from the queue, then refreshes the highlight and the heroine's recoil. The stack, the
// heroine's position and the hit area are shared by nearly every step; whatever changes the first
// two must recompute the product positions and then the hit area, in that order, because the area
// is taken from the top product. Set counts and bonus seconds go out through the mg values,
// pictures through effects that register themselves.
constexpr const char* kCommonFile = "config/minigame_stacker/common.xml";
constexpr const char* kCurvesFile = "config/curves/fx_mg_stacker.xml";
constexpr const char* kRecoilCurve = "tansy_recoil";
// The game's own effect registries, in the order the frame updates them.
using TStackerEffects = TEffectRegistries<TFHMgFxBonus, TFHStFxFallImage, TFHStFxFlyImage>;

template <typename T>
void Shuffle(T& items)
{
    // Each item from the second on is swapped with one at or before its own place, itself
    // included, so it may also stay put. Empty and one-item containers are left as they are and
    // use no draw.
    for (size_t i = 1; i < items.size(); ++i)
        std::swap(items[i], items[size_t(cRandom::RandRange(0, int(i)))]);
}

std::shared_ptr<CV50::TSprite> Picture(int layer, const char* texture)
{
    std::shared_ptr<CV50::TSprite> sprite = CV50::TSprite::Create(layer, fx::Texture(str(texture), false));
    sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    return sprite;
}

void Place(CV50::TSprite& sprite, const CV50::TVec2& position)
{
    // Only the translation is written, so a scale or mirroring already in the matrix survives. For
    // a child sprite the position is an offset from its parent.
    sprite.GetDrawSpec().mMatrix.m[2][0] = position.x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = position.y;
}

CV50::TVec2 Vec(const TiXmlElement* element, const char* name)
{
    return contentNumber::Vec2(element, name, contentNumber::kCoordinate);
}

// Least and most, each within the range.
std::pair<float, float> Range(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    const CV50::TVec2 ends = contentNumber::Vec2(element, name, range);
    return {ends.x, ends.y};
}

unsigned Count(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return unsigned(mg::IntAttribute(element, name, range));
}

const TiXmlElement* Root(const str& name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(name) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    if (!root)
        CV50::qnWriteDbg(str::getFormatted("ERROR: The stacker cannot read %s.", name));
    return root;
}
} // namespace

TFHStackerLevel::TFHStackerLevel() : TFHMgLevel(kStacker)
{
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mCurves = resources->GetBSet(str(kCurvesFile));
    // The blackboard outlives runs: this run's keys start afresh.
    mg::SetInt("stacker_mg_curr_subs", 0);
    mg::SetInt("stacker_mg_update_subs", 0);
    mg::SetFloat("stacker_mg_curr_time_bonus", 0.0f);
    // Must run before LoadProductTypes, which reads mPlayable and fills the first block of
    // products from the bad ratios and the time read here.
    InitLevelData();
    LoadProductTypes();
}

TFHStackerLevel::~TFHStackerLevel()
{
    // Only these four were handed to fx::AddSprite. The cloud, its text and the tray hang on the
    // heroine as children and were never added on their own.
    for (const auto* sprite : {&mHeroine, &mBackground, &mBar, &mCeiling})
        fx::RemoveSprite(*sprite);
    mFalling.clear();
    mStack.clear();
    // Has to be called from this destructor: once the base class destructor runs, a virtual call
    // no longer reaches this class's override.
    DestroyGameEffects();
}

const TiXmlElement* TFHStackerLevel::GetLevelXml()
{
    str fileName;
    return FindLevelElement(kStacker, "minigame", &fileName);
}

void TFHStackerLevel::InitLevelData()
{
    const TiXmlElement* common = Root(str(kCommonFile));
    mCursorOffset = mg::FloatAttribute(common, "tansy_cursor_offset", contentNumber::kCoordinate);
    mHeroineY = mg::FloatAttribute(common, "tansy_y", contentNumber::kCoordinate);
    mLimitLeft = mg::FloatAttribute(common, "tansy_limit_left", contentNumber::kCoordinate);
    mLimitRight = mg::FloatAttribute(common, "tansy_limit_right", contentNumber::kCoordinate);
    mCloudOffset = Vec(common, "cloud_offset");
    mCloudTextOffset = Vec(common, "cloud_text_offset");
    mTrayOffset = Vec(common, "plate_offset");
    mFirstProductOffset = Vec(common, "product_offset_first");
    mFinishY = mg::FloatAttribute(common, "product_finish_y", contentNumber::kCoordinate);
    mMinDistance = Vec(common, "product_min_distance");
    ParsePoly(mTrayBox, common, "plate_bbox");

    str fileName;
    const TiXmlElement* level = LoadLevelElement("minigame", &fileName);
    ReadCommonData(level, "time");
    mSameRequired = Count(level, "same_products_required", contentNumber::kSmallCount);
    mOrderSize = Count(level, "diff_products_required", contentNumber::kSmallCount);
    mDelayStart = Range(level, "product_delay_start", contentNumber::kSeconds);
    mDelayFinish = Range(level, "product_delay_finish", contentNumber::kSeconds);
    mGoodSpeedStart = mg::FloatAttribute(level, "product_good_speed_start", contentNumber::kCoordinate);
    mGoodSpeedFinish = mg::FloatAttribute(level, "product_good_speed_finish", contentNumber::kCoordinate);
    mBadSpeedStart = mg::FloatAttribute(level, "product_bad_speed_start", contentNumber::kCoordinate);
    mBadSpeedFinish = mg::FloatAttribute(level, "product_bad_speed_finish", contentNumber::kCoordinate);
    mBadRatioStart = mg::FloatAttribute(level, "product_bad_ratio_start", contentNumber::kRatio);
    mBadRatioFinish = mg::FloatAttribute(level, "product_bad_ratio_finish", contentNumber::kRatio);
    mBonusTime = mg::FloatAttribute(level, "bonus_time", contentNumber::kSeconds);
    mg::SetInt("stacker_mg_order_size", mg::IntAttribute(level, "order_size", contentNumber::kSmallCount));
    mDishPos = CV50::TVec2(mg::GetFloat("stacker_mg_dish_pos_x", contentNumber::kCoordinate), mg::GetFloat("stacker_mg_dish_pos_y", contentNumber::kCoordinate));
    // Each lane waits a delay from the doubled range.
    for (auto* range : {&mDelayStart, &mDelayFinish}) {
        // The two lanes spawn side by side, so the doubling keeps the level's overall pace: a
        // range of 1 to 2 seconds becomes 2 to 4 per lane, and together they still average about
        // one product every 1.5 seconds. The slots' first delays below already use the doubled
        // upper end.
        range->first *= 2.0f;
        range->second *= 2.0f;
    }

    const unsigned slots = Count(common, "product_slot_count", contentNumber::kSlots);
    const std::pair<float, float> x = Range(common, "product_x_range", contentNumber::kCoordinate);
    const std::pair<float, float> y = Range(common, "product_start_y_range", contentNumber::kCoordinate);
    for (unsigned i = 0; i < slots; ++i) {
        sSlot slot;
        // The slots split the x range into equal strips without gaps: with 100 to 700 and six
        // slots, slot 2 covers 300 to 400.
        slot.mXRange = {x.first + float(i) / float(slots) * (x.second - x.first),
                        x.first + float(i + 1) / float(slots) * (x.second - x.first)};
        slot.mYRange = y;
        slot.mDelay = cRandom::RandFloat() * mDelayStart.second;
        mSlots.push_back(slot);
    }
    if (!mSlots.empty())
        mSlots[size_t(cRandom::RandRange(0, int(mSlots.size()) - 1))].mDelay = 0.0f;
    // A missing file does not stop the setup. The pictures and the order are still made, and this
    // flag alone keeps products from being created.
    mPlayable = common && level && CheckData(common, level, fileName);

    mBackground = Picture(500, "minigame_stacker/{world}/background");
    Place(*mBackground, CV50::TVec2(512.0f, 384.0f));
    mBar = Picture(1300, "minigame_stacker/{world}/interface/bar");
    Place(*mBar, Vec(common, "bar_position"));
    mCeiling = Picture(1300, "minigame_stacker/{world}/interface/ceiling");
    Place(*mCeiling, Vec(common, "ceiling_position"));
    for (const auto* sprite : {&mBackground, &mBar, &mCeiling})
        fx::AddSprite(*sprite);
    std::shared_ptr<CV50::TAnimatedSprite> heroine = CV50::TAnimatedSprite::Create(1000);
    if (TUtils* utils = TUtils::GetInstance())
        heroine->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    if (TResourceManager* resources = TResourceManager::GetInstance())
        heroine->SetTexture(resources->GetAnimTexture(str("minigame_stacker/tansy")));
    heroine->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    mHeroine = heroine;
    SetTansyPosition(CV50::TVec2((mLimitLeft + mLimitRight) / 2.0f + mCursorOffset, mHeroineY));
    fx::AddSprite(mHeroine);
    mCloud = Picture(10, "minigame_stacker/thought_cloud");
    mCloudText = CV50::TTextSprite::Create(100, 100, 1, str("fonts/vagrounded.mvec"), 32, CV50::TColor(0, 0, 0, 1), 20);
    // SetTansyPosition above ran before the cloud and its text existed and skipped them, so they
    // are placed again now.
    PlaceCloud();
    mTray = Picture(10, "minigame_stacker/tray");
    Place(*mTray, mTrayOffset);
    for (const auto* child : {&mCloud, &mTray})
        mHeroine->AddChild(*child);
    mHeroine->AddChild(mCloudText);
    BuildTimeBar();
    // The stack is still empty; the call is made for its side effects, the first hit area from the
    // tray box and the first number in the cloud, and so needs the values read above.
    CreateNewOrder();
}

bool TFHStackerLevel::CheckData(const TiXmlElement* common, const TiXmlElement* level, const str& fileName)
{
    // The element's attribute breaks the rule; its reader may have named its fault already.
    auto refuse = [&fileName](const TiXmlElement* element, const char* attribute, const char* what) {
        if (!contentNumber::Named(element, {attribute}))
            CV50::qnWriteDbg(str::getFormatted("ERROR: The stacker level %s: %s.", fileName, str(what)));
        return false;
    };
    // The checks stop at the first broken rule. Two slots are the least because
    // ProcessProductsCreation keeps its lane timers in slots 0 and 1 and picks among size / 2
    // slots per lane; a single slot would give neither a second timer nor a valid range.
    if (mSlots.size() < 2)
        return refuse(common, "product_slot_count", "\"product_slot_count\" in common.xml must be 2 or more");
    if (mOrderSize < 1)
        return refuse(level, "diff_products_required", "\"diff_products_required\" must be 1 or more");
    if (mSameRequired < 1)
        return refuse(level, "same_products_required", "\"same_products_required\" must be 1 or more");
    if (mTimeTotal <= 0.0f)
        return refuse(level, "time", "\"time\" must be above 0");
    return true;
}

void TFHStackerLevel::LoadProductTypes()
{
    const str name("config/minigame_stacker/products_{world}.xml");
    str resolved = name;
    TResourceManager::ReplaceWorldName(resolved);
    const TiXmlElement* root = mPlayable ? Root(name) : nullptr;
    // Without both groups the bags could never fill.
    mPlayable = mPlayable && root;
    for (auto [group, types, indices] : {std::tuple{"good", &mGoodTypes, &mGoodIndices}, {"bad", &mBadTypes, &mBadIndices}}) {
        const TiXmlElement* parent = root ? root->FirstChildElement(group) : nullptr;
        // The lists keep pointers into the parsed document, not copies, so the document must stay
        // loaded for as long as this level uses them.
        for (const TiXmlElement* type = parent ? parent->FirstChildElement() : nullptr; type;
             type = type->NextSiblingElement()) {
            unsigned power = 0;
            Poly box;
            TFHStackerProduct::ReadNumbers(type, power, box);
            // Taken before the type is added, so the number is the type's own place in the list:
            // 0, 1, 2 and so on. The bags hold these numbers, and the queue turns them back into
            // types.
            indices->push_back(unsigned(types->size()));
            types->push_back(type);
        }
        if (root && types->empty()) {
            CV50::qnWriteDbg(str::getFormatted("ERROR: The stacker products %s have no \"%s\" product.", resolved, str(group)));
            mPlayable = false;
        }
    }
    if (mPlayable)
        PopulateProductQueue();
}

void TFHStackerLevel::PopulateProductQueue()
{
    for (auto [bag, indices] : {std::pair{&mGoodBag, &mGoodIndices}, {&mBadBag, &mBadIndices}})
        while (bag->size() < kBlockSize) {
            // The whole index list is reshuffled and appended on each pass, so every type comes
            // once before any repeats within a pass: four types fill an empty bag to 4, 8, then
            // 12. At least ten entries are then ready in both bags, enough for a block that is all
            // good or all bad.
            Shuffle(*indices);
            bag->insert(bag->end(), indices->begin(), indices->end());
        }
    if (!mQueue.empty())
        return;
    mBadFlags.assign(kBlockSize, 0);
    // The share is fixed when a block is made, so a queued block keeps its mix while time moves
    // on. A ratio going from 0 to 1 gives 5 bad products in ten at half time; the clamp below
    // keeps ratios outside 0 to 1 from overrunning the flags.
    const float ratio = mBadRatioStart + Elapsed() * (mBadRatioFinish - mBadRatioStart);
    const unsigned bad = unsigned(std::clamp(contentNumber::ToInt(double(kBlockSize) * ratio), 0, int(kBlockSize)));
    std::fill_n(mBadFlags.begin(), bad, 1u);
    Shuffle(mBadFlags);
    for (unsigned flag : mBadFlags) {
        std::list<unsigned>& bag = flag ? mBadBag : mGoodBag;
        const std::vector<const TiXmlElement*>& types = flag ? mBadTypes : mGoodTypes;
        mQueue.push_back({types[bag.front()], flag != 0});
        bag.pop_front();
    }
}

unsigned TFHStackerLevel::TutorialStep() const
{
    const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    return tutorial ? tutorial->GetCurrentStep() : unsigned(kStacker.mTutorialSteps);
}

void TFHStackerLevel::PlayStarted()
{
    if (TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance())
        tutorial->Resume();
}

void TFHStackerLevel::UpdateObjects(float dt)
{
    // Falling goes first, so a new product does not move in the update that creates it and is
    // spaced against current positions. The highlight follows the catches, which can remove
    // products and change the hit area. The recoil comes last and moves only y, while the
    // highlight compares only x.
    ProcessProductsFalling(dt);
    ProcessProductsCreation(dt);
    ProcessProductsHighlight();
    ProcessTansy(dt);
}

void TFHStackerLevel::ProcessProductsCreation(float dt)
{
    const unsigned step = TutorialStep();
    if (mState != kPlay || !mPlayable || step == 1 || step == 3 || step == 4 || step == 5)
        return;
    const float ratio = Elapsed();
    // The timers live in the first two slots, but the product may appear in any slot of the same
    // parity: with six slots, lane 0 picks from 0, 2 and 4 and lane 1 from 1, 3 and 5. Two
    // products spawned in one update thus never share a slot.
    for (size_t lane = 0; lane < 2; ++lane) {
        float& delay = mSlots[lane].mDelay;
        delay -= dt;
        if (delay > 0.0f)
            continue;
        const size_t target = lane + 2 * size_t(cRandom::RandRange(0, int(mSlots.size() / 2) - 1));
        // Before the tutorial's bad-product step bad products are passed over (within two
        // blocks: a level of only bad products must not hang).
        sProduct product;
        // The queue is refilled right after each take, so front() always has a product. The loop
        // makes at most 21 draws; if the last is still bad, the check below swaps in the first
        // good type, which tutorial step 2 uses for every product so that a run of one kind can
        // form.
        for (unsigned tries = 0; tries <= 2 * kBlockSize; ++tries) {
            product = mQueue.front();
            mQueue.pop_front();
            PopulateProductQueue();
            if (!product.mBad || step > 5)
                break;
        }
        if (step == 2 || (product.mBad && step <= 5))
            product = {mGoodTypes.front(), false};
        CreateProduct(product.mElement, product.mBad, GetNewProductPosition(mSlots[target]));
        // Both ends of the range move with the time used up: 2 to 4 seconds at the start and 1 to
        // 2 at the finish give 1.5 to 3 at half time. The new delay replaces the old one, so any
        // overshoot below zero is dropped.
        const float lo = mDelayStart.first + (mDelayFinish.first - mDelayStart.first) * ratio;
        const float hi = mDelayStart.second + (mDelayFinish.second - mDelayStart.second) * ratio;
        delay = lo + cRandom::RandFloat() * (hi - lo);
    }
}

CV50::TVec2 TFHStackerLevel::GetNewProductPosition(const sSlot& slot)
{
    CV50::TVec2 position;
    position.y = slot.mYRange.first + cRandom::RandFloat() * (slot.mYRange.second - slot.mYRange.first);
    position.x = slot.mXRange.first + cRandom::RandFloat() * (slot.mXRange.second - slot.mXRange.first);
    // Each move goes strictly up, so the passes end.
    for (bool moved = true; moved;) {
        // A move away from one product can land on another, so the whole list is scanned again
        // until a pass moves nothing. With a least distance of 100 in y and a product at -50, the
        // point goes to -155. It may therefore end well above the slot's own y range.
        moved = false;
        for (const auto& other : mFalling) {
            const CV50::TVec2& q = other->GetPosition();
            const float dx = std::trunc(position.x - q.x), dy = std::trunc(position.y - q.y);
            if (std::fabs(dx) < mMinDistance.x && std::fabs(dy) < mMinDistance.y) {
                position.y = q.y - mMinDistance.y - 5.0f;
                moved = true;
            }
        }
    }
    return position;
}

TFHStackerProduct* TFHStackerLevel::CreateProduct(const TiXmlElement* type, bool bad, CV50::TVec2 position)
{
    const float s0 = bad ? mBadSpeedStart : mGoodSpeedStart;
    const float s1 = bad ? mBadSpeedFinish : mGoodSpeedFinish;
    auto product = std::make_unique<TFHStackerProduct>(type, bad);
    product->SetLayer(kProductLayer);
    product->SetPosition(position);
    // The speed is set once, here; a product already falling does not speed up as time passes.
    // Halfway from 200 to 400 it is 300.
    product->SetSpeed(s0 + Elapsed() * (s1 - s0));
    mFalling.push_back(std::move(product));
    // The returned pointer is only a view: mFalling owns the product until it is caught or
    // removed.
    return mFalling.back().get();
}

void TFHStackerLevel::ProcessProductsFalling(float dt)
{
    for (auto it = mFalling.begin(); it != mFalling.end();) {
        TFHStackerProduct& product = **it;
        product.Update(dt);
        // In step 5 the bad product is pinned at the drop point as soon as it reaches that height,
        // and again on each update while the step lasts, so it cannot fall past the player before
        // the tutorial moves on.
        if (TutorialStep() == 5 && product.IsBad() && product.GetPosition().y >= kTutorialDrop.y) {
            product.SetPosition(kTutorialDrop);
            if (TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance())
                tutorial->Resume();
        }
        if (product.GetPosition().y > mFinishY) {
            it = mFalling.erase(it);
            continue;
        }
        // Outside play the products keep falling and vanish below the finish line, but none is
        // caught. The hit area can change within this loop, so later products are tested against
        // the new top of the stack.
        if (mState != kPlay || !product.HitTest(mHitPoly)) {
            ++it;
            continue;
        }
        std::unique_ptr<TFHStackerProduct> caught = std::move(*it);
        it = mFalling.erase(it);
        mRecoil = true;
        mRecoilTime = 0.0f;
        const float fastest = std::max(mBadSpeedFinish, mGoodSpeedFinish);
        // Strength is the caught product's speed against the higher of the two finish speeds: 300
        // against 600 gives 0.5. ProcessTansy uses it for both the depth and the pace of the dip.
        mRecoilStrength = fastest > 0.0f ? caught->GetSpeed() / fastest : 1.0f;
        if (caught->IsBad()) {
            // The effect must come before the removal, because it copies picture and position from
            // the products about to leave the stack.
            CreateFallProductEffect(*caught);
            RemoveProductFromPlate(caught->GetPower());
            continue;
        }
        AddProductToPlate(std::move(caught));
        // Runs of one kind do not count in tutorial steps 0 and 1. When a run is taken without a
        // step change, the order is still checked, now against the shortened stack.
        bool stepChanged = TutorialStep() > 1 && CheckSameProductStride();
        if (!stepChanged)
            stepChanged = CheckOrderComplete();
        // A step change has emptied mFalling, and may have put a new product in it, so the
        // iterator is no longer valid and the loop must not go on.
        if (stepChanged)
            return;
    }
}

void TFHStackerLevel::ProcessProductsHighlight()
{
    if (mState != kPlay)
        return;
    TFHStackerProduct* lowest = nullptr;
    for (const auto& product : mFalling) {
        // Every highlight is cleared before one is set, so at most one product is lit: the lowest,
        // meaning the largest y, whose box overlaps the hit area in x. Products without a box are
        // passed over.
        product->SetHightlighted(false);
        const float left = product->GetPosition().x + product->GetLocalBox().GetMin().x;
        const float right = product->GetPosition().x + product->GetLocalBox().GetMax().x;
        const bool over = product->GetLocalBox().Count() > 0 && mHitPoly.Count() > 0 &&
                          right >= mHitPoly.GetMin().x && left <= mHitPoly.GetMax().x;
        if (over && (!lowest || product->GetPosition().y > lowest->GetPosition().y))
            lowest = product.get();
    }
    if (lowest)
        lowest->SetHightlighted(true);
}

void TFHStackerLevel::AddProductToPlate(std::unique_ptr<TFHStackerProduct> product)
{
    mStack.push_back(std::move(product));
    // The new product still has its falling position; it must be moved onto the stack before
    // UpdateHitPoly reads it.
    UpdateProductPositions();
    UpdateHitPoly();
    UpdateCloudText();
    fx::PlaySound(str("audio/sfx/minigame_stacker/catch_good.ogg"));
}

void TFHStackerLevel::RemoveProductFromPlate(unsigned long count)
{
    if (mStack.empty())
        return;
    // The count is capped at the stack size, since the unsigned subtraction would wrap: a power of
    // 5 on a stack of 3 leaves 0.
    mStack.resize(mStack.size() - std::min<size_t>(count, mStack.size()));
    UpdateProductPositions();
    UpdateHitPoly();
    UpdateCloudText();
}

void TFHStackerLevel::CompleteSet()
{
    ++mSets;
    mg::SetInt("stacker_mg_curr_subs", mSets);
    mg::SetInt("stacker_mg_update_subs", 1);
}

bool TFHStackerLevel::CheckSameProductStride()
{
    if (mStack.size() < mSameRequired || mSameRequired == 0)
        return false;
    // Only the top of the stack counts: with three required, A B B B has base 1 and matches, while
    // B B B A does not. Kinds are compared by picture name. The check for 0 above keeps base from
    // pointing past the end.
    const size_t base = mStack.size() - mSameRequired;
    const str& kind = mStack[base]->GetPicture();
    if (!std::all_of(mStack.begin() + long(base), mStack.end(), [&kind](const auto& p) { return p->GetPicture() == kind; }))
        return false;
    // The flights and the bonus read the products where they stand, so they come before the
    // removal, which also ends the life of the string that kind refers to.
    for (size_t i = base; i < mStack.size(); ++i)
        CreateFlyProductEffect(*mStack[i]);
    CreateTimeBonusEffect(mStack.back()->GetPosition(), mBonusTime);
    RemoveProductFromPlate(mSameRequired);
    CompleteSet();
    fx::PlaySound(str("audio/sfx/minigame_stacker/stack_collected_bonus.ogg"));
    if (TutorialStep() != 2)
        return false;
    TFHMgTutorial::GetInstance()->SkipStep(false);
    RemoveFallingProducts();
    CreateProduct(mBadTypes.front(), true, CV50::TVec2(kTutorialDrop.x, -512.0f));
    return true;
}

bool TFHStackerLevel::CheckOrderComplete()
{
    if (mStack.size() < mOrderSize)
        return false;
    // The flights start from the stacked positions, so they must be made before CreateNewOrder
    // empties the stack.
    for (const auto& product : mStack)
        CreateFlyProductEffect(*product);
    CreateNewOrder();
    CompleteSet();
    fx::PlaySound(str("audio/sfx/minigame_stacker/stack_collected.ogg"));
    if (TutorialStep() != 0)
        return false;
    TFHMgTutorial::GetInstance()->SkipStep(false);
    RemoveFallingProducts();
    return true;
}

void TFHStackerLevel::CreateNewOrder()
{
    mStack.clear();
    UpdateProductPositions();
    UpdateHitPoly();
    UpdateCloudText();
}

void TFHStackerLevel::CreateFlyProductEffect(const TFHStackerProduct& product)
{
    new TFHStFxFlyImage(product.GetPicture(), product.GetPosition(), mDishPos, kTrailInterval, 1.0f, 1.0f, 0.0f);
}

void TFHStackerLevel::CreateTimeBonusEffect(CV50::TVec2 from, float seconds)
{
    // The seconds count at once, not when the heart arrives. They also set Elapsed back, easing
    // speeds, delays and the bad share towards their start values: with 60 seconds in total and 30
    // left, a bonus of 6 takes it from 0.5 to 0.4.
    mTimeLeft += seconds;
    const str key(mInfo.mTimeBonusKey);
    mg::SetFloat(mInfo.mTimeBonusKey, mg::GetFloat(mInfo.mTimeBonusKey, contentNumber::kTimeChange) + seconds);
    const CV50::TVec2 to(mg::GetFloat(mInfo.mBonusEndX, contentNumber::kCoordinate), mg::GetFloat(mInfo.mBonusEndY, contentNumber::kCoordinate));
    auto* heart = new TFHMgFxBonus(str(mInfo.mBonusTexture), from, to, kTrailInterval, 1.0f, 1.0f, 0.0f);
    heart->mValue = seconds;
    heart->mKey = key;
}

void TFHStackerLevel::CreateFallProductEffect(const TFHStackerProduct& bad)
{
    const float speed = bad.GetSpeed();
    auto tumble = [speed](const TFHStackerProduct& product) {
        constexpr float degree = std::numbers::pi_v<float> / 180.0f;
        const float side = cRandom::RandFloat() >= 0.5f ? 1.0f : -1.0f;
        const float turn = cRandom::RandFloat() >= 0.5f ? 1.0f : -1.0f;
        // With y pointing down, 90 degrees is straight down. The random part turns 30 to 120
        // degrees away from it: one side gives 120 to 210 degrees, to the left, the other 60 down
        // to -30, to the right. Nothing drops straight down, and some pictures first rise a little
        // before gravity takes over.
        const float angle = (side * (30.0f + 90.0f * cRandom::RandFloat()) + 90.0f) * degree;
        const float spin = turn * (120.0f + 240.0f * cRandom::RandFloat()) * degree;
        new TFHStFxFallImage(product.GetPicture(), product.GetPosition(),
                             CV50::TVec2(std::cos(angle), std::sin(angle)) * speed, spin, 0.0f, kTrailInterval);
    };
    tumble(bad);
    // The same cap as in RemoveProductFromPlate, so the pictures that tumble are exactly the
    // products removed afterwards.
    const size_t knocked = std::min<size_t>(mStack.size(), bad.GetPower());
    for (size_t i = mStack.size() - knocked; i < mStack.size(); ++i)
        tumble(*mStack[i]);
    // The stack is kept shorter than the order, so a power that reaches the order size always
    // clears it; such a product counts as a bomb and gets the blast instead of the plain sound.
    if (bad.GetPower() < mOrderSize) {
        fx::PlaySound(str("audio/sfx/minigame_stacker/catch_bad.ogg"));
        return;
    }
    fx::PlaySound(str("audio/sfx/minigame_stacker/catch_bomb.ogg"));
    for (auto [script, layer] : {std::pair{"fx/mg_stacker_bomb_explosion.lua", 5500}, {"fx/mg_stacker_bomb_sparkles.lua", 5490}})
        if (std::shared_ptr<TFHMgFxStars> stars = TFHMgFxStars::Start(str(script), layer).lock())
            stars->SetPosition(bad.GetPosition());
}

void TFHStackerLevel::UpdateProductPositions()
{
    // The cursor is the bottom edge of the next box and climbs by each height. From -100, boxes 40
    // and 30 high get their centres at -120 and -155. Subtracting the box's own centre corrects
    // for boxes that are not centred on the product's origin; a product without a box adds no
    // height.
    CV50::TVec2 cursor = mFirstProductOffset;
    for (const auto& product : mStack) {
        const Poly& box = product->GetLocalBox();
        const float height = box.Count() ? box.GetMax().y - box.GetMin().y : 0.0f;
        const CV50::TVec2 centre = box.Count() ? (box.GetMin() + box.GetMax()) / 2.0f : CV50::TVec2();
        product->SetPosition(mHeroinePos + CV50::TVec2(cursor.x - centre.x, cursor.y - height / 2.0f - centre.y));
        cursor.y -= height;
    }
}

void TFHStackerLevel::UpdateHitPoly()
{
    if (mStack.empty()) {
        mHitPoly = mTrayBox;
        mHitPoly.Translate(mHeroinePos + mTrayOffset);
        return;
    }
    // Only the top product catches. The box is copied afresh before each Translate, so offsets
    // never add up from one call to the next.
    mHitPoly = mStack.back()->GetLocalBox();
    mHitPoly.Translate(mStack.back()->GetPosition());
}

void TFHStackerLevel::SetTansyPosition(CV50::TVec2 position)
{
    // Stacked products are not children of the heroine's sprite, so each move has to place them
    // again. Writing mHeroinePos alone would leave the stack and the hit area behind.
    mHeroinePos = position;
    if (mHeroine)
        Place(*mHeroine, position);
    PlaceCloud();
    UpdateProductPositions();
    UpdateHitPoly();
}

void TFHStackerLevel::PlaceCloud()
{
    // Right of the middle the cloud thinks over Tansy's other shoulder, clear of the status panel.
    const float side = mHeroinePos.x > (mLimitLeft + mLimitRight) / 2.0f ? -1.0f : 1.0f;
    if (mCloud) {
        Place(*mCloud, CV50::TVec2(mCloudOffset.x * side, mCloudOffset.y));
        // A scale of -1 in x mirrors the cloud picture. The text below only changes sides, so its
        // number stays readable.
        mCloud->GetDrawSpec().mMatrix.m[0][0] = side;
    }
    if (mCloudText)
        Place(*mCloudText, CV50::TVec2(mCloudTextOffset.x * side, mCloudTextOffset.y));
}

bool TFHStackerLevel::OnMouseMove(const CV50::TPoint& point)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With limits 200 to 800 and an offset of -20, a mouse at 900 gives 800. The
    // current y is kept so that moving does not cut a recoil short.
    const float x = std::clamp(float(point.x) + mCursorOffset, mLimitLeft, std::max(mLimitLeft, mLimitRight));
    SetTansyPosition(CV50::TVec2(x, mHeroinePos.y));
    return true;
}

void TFHStackerLevel::ProcessTansy(float dt)
{
    if (!mRecoil)
        return;
    // A weaker catch dips less and is over sooner: strength 0.25 runs the curve at twice the speed
    // and a quarter of the depth. A strength of 0 uses plain time to avoid dividing by zero.
    mRecoilTime += mRecoilStrength > 0.0f ? dt / std::sqrt(mRecoilStrength) : dt;
    const float last = mCurves ? mCurves->getMaxArgDefined(str(kRecoilCurve)) : 0.0f;
    if (mRecoilTime >= last) {
        // Time is held at the curve's end, so the last placement uses its final value. Without
        // curves the end is 0 and the recoil finishes on its first update with no dip.
        mRecoilTime = last;
        mRecoil = false;
    }
    const float dip = mCurves ? mCurves->getValue(str(kRecoilCurve), mRecoilTime, 0.0f) : 0.0f;
    SetTansyPosition(CV50::TVec2(mHeroinePos.x, mHeroineY + mRecoilStrength * dip));
}

void TFHStackerLevel::UpdateCloudText()
{
    // Shows how many products the order still needs: 5 with 2 stacked gives 3. The casts make the
    // subtraction signed.
    if (mCloudText)
        mCloudText->SetText(str::getFormatted("%d", int(mOrderSize) - int(mStack.size())));
}

void TFHStackerLevel::RemoveFallingProducts()
{
    mFalling.clear();
}

void TFHStackerLevel::PumpGameEffects()
{
    // A bomb's blast ends by itself once its particles have been drawn and are gone; after
    // play it is told to stop, so the end of the run never waits on one that is not drawn.
    if (GetState() >= kTimeUp)
        for (TFHMgFxStars* stars : TStorage<TFHMgFxStars>::Live())
            if (!stars->IsStopped())
                stars->Stop();
    TStackerEffects::Update();
}

bool TFHStackerLevel::GameEffectsIdle() const
{
    return !TStackerEffects::AnyAlive();
}

void TFHStackerLevel::DestroyGameEffects()
{
    TStackerEffects::DestroyAll();
}

void TFHStackerLevel::CheatContinue(unsigned count)
{
    // Jumps straight to the finished state, dropping running effects rather than waiting for them.
    // A count of 0 keeps the total already published; any other replaces it there, while mSets
    // stays as it was.
    mTimeLeft = 0.0f;
    DestroyEffects();
    mState = kFinished;
    if (count != 0)
        mg::SetInt("stacker_mg_curr_subs", int(count));
}
