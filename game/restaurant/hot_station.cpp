// TLRHotStation: the state entries, the per-frame timers and the quality request. Cooking, the
// cooked dish's wait, over-cooking, burning and the request run on the day (TDayClock); the
// animations on the frame.
#include "restaurant/hot_station.h"

#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/random.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/day_clock.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_tutorial.h"
#include "restaurant/level_sources.h"
#include "restaurant/product_names.h"
#include "shell/user_data.h"

namespace {

// Drives one dish from raw to burnt and shows each stage. Run and Complete move the machine into
// cooking and cooked; from there Update advances one timer per state and calls SetState when it
// elapses, until Take returns it to empty. SetState does the entry work of a state: sprites,
// sounds, timers and the quality request, which has its own small state machine beside the dish's.
// The stage timers are reset only on entry to kEmpty, so a dish has to start from there.
// ReadCooking must run before the first dish, since it fills the product tables and leaves kNew.
constexpr const char* kBurnWarningSound = "audio/sfx/game/mstation_to_bad.ogg";
constexpr const char* kRequestSound = "audio/sfx/game/mstation_operation.ogg";
constexpr const char* kRequestEndSound = "audio/sfx/game/mstation_operation_good.ogg";

// The elapsed share of an interval; 1 when it has no length.
float Share(const sTimeInterval& interval)
{
    // With 2 of 8 seconds gone this gives 0.25. The zero check avoids a division by zero and makes
    // an interval without length count as over.
    return interval.mDuration > 0.0f ? interval.mElapsed / interval.mDuration : 1.0f;
}

std::shared_ptr<CV50::TAnimatedSprite> NewAnimated(int layer, bool gameClock)
{
    // Effects start hidden; the entry of a state decides when they are seen.
    auto sprite = CV50::TAnimatedSprite::Create(layer);
    if (gameClock)
        sprite->SetClock(kitchenArt::GameClock());
    sprite->SetVisible(false);
    return sprite;
}

void Restart(CV50::TAnimatedSprite& sprite, bool visible)
{
    sprite.SetVisible(visible);
    // The stop applies to hiding too, so a hidden effect does not go on playing, and a shown one
    // is stopped before it is played again.
    sprite.Stop();
    if (visible)
        sprite.Play(CV50::str("main"));
}

CV50::str Tag(eProduct product)
{
    return Tags<eProduct>::ms_tag_table.getTag(product);
}

} // namespace

TLRHotStation::TLRHotStation(sReports reports, int flameLayer)
    : mReports(reports), mFlameLayer(flameLayer)
{
    // The request must exist before any state is entered, because SetState and Update use mRequest
    // without a null check.
    mRequest = std::make_unique<TLRQualityRequest>();
    mCookProgress = NewAnimated(6, false);
    mBadProgress = NewAnimated(6, false);
    mCookEffect = NewAnimated(5, true);
    mSteam = NewAnimated(8, true);
    mBadSteam = NewAnimated(8, true);
    mSafeFlameSprite = NewAnimated(4, false);
    mBurnIcon = CV50::TSprite::Create(4, nullptr);
    mBurnIcon->SetVisible(false);
    mProductSprite = CV50::TSprite::Create(4, nullptr);
    mProductSprite->SetVisible(false);
    // Every sprite made here passes through AddSprite, which also records it in mOwnSprites; the
    // destructor unregisters exactly that list. A sprite added to the class but left out of this
    // list would be neither registered nor removed.
    for (const std::shared_ptr<CV50::TSprite>& sprite :
         {std::shared_ptr<CV50::TSprite>(mCookProgress), std::shared_ptr<CV50::TSprite>(mBadProgress),
          std::shared_ptr<CV50::TSprite>(mCookEffect), std::shared_ptr<CV50::TSprite>(mSteam),
          std::shared_ptr<CV50::TSprite>(mBadSteam), mProductSprite,
          std::shared_ptr<CV50::TSprite>(mSafeFlameSprite), mBurnIcon})
        AddSprite(sprite);
    mBlinkCurve = kitchenArt::LoopingCurves(levelSources::kEveryProgressBlinkCurves.mFile);
}

TLRHotStation::~TLRHotStation()
{
    for (const auto& sprite : mOwnSprites)
        fx::RemoveSprite(sprite);
}

void TLRHotStation::AddSprite(const std::shared_ptr<CV50::TSprite>& sprite)
{
    mOwnSprites.push_back(sprite);
    fx::AddSprite(sprite);
}

CV50::TVec2 TLRHotStation::EffectOffset(const TiXmlElement* root, const char* name)
{
    return buildRead::Pair(root, name, buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
}

void TLRHotStation::ReadSprites(const TiXmlElement* root)
{
    // Only the offsets are stored here; the sprites move at the next SetPosition. The offsets of
    // the cook effect, both steams and the product are not read here and stay at their defaults
    // unless a subclass sets them.
    mCookProgressOffset = EffectOffset(root, "offset_cook_progress");
    mBadProgressOffset = EffectOffset(root, "offset_bad_progress");
    mSafeFlameOffset = EffectOffset(root, "offset_safe_flame");
    // Where the request rises and where it is answered.
    mRequestOffset = buildRead::Pair(root, "offset_quality_request", buildRead::kOffset, buildRead::kOffset);
    mAnswerOffset = buildRead::Pair(root, "offset_quality_trigger", buildRead::kOffset, buildRead::kOffset);
    auto animation = [root](const char* key) { return kitchenArt::Animation(root, key, true); };
    mCookProgress->SetTexture(animation("texture_cook_progress"));
    mBadProgress->SetTexture(animation("texture_bad_progress"));
    mCookEffect->SetTexture(animation("texture_cook_effect"));
    mSteam->SetTexture(animation("texture_steam"));
    mBadSteam->SetTexture(animation("texture_steam_bad"));
    mSafeFlameSprite->SetTexture(animation("texture_safe_flame"));
    mBurnIcon->SetTexture(kitchenArt::Picture(root, "texture_burn_icon", true));
}

void TLRHotStation::ReadCooking(const TiXmlElement* level, const TiXmlElement* root)
{
    mProducts.clear();
    GetWorkProducts(mProducts);
    mProducts.erase(kProductNone);
    mBurntProducts.clear();
    // What each dish turns into when it is left on: a station cannot do without it.
    for (eProduct product : std::set<eProduct>(mProducts)) {
        if (!IsProductType(product))
            continue;
        const std::string key = "burnt_" + std::string(Tag(product).get_utf8());
        const eProduct burnt = productNames::Read(root, key.c_str());
        if (burnt != kProductNone) {
            mBurntProducts[product] = burnt;
            // Burnt products join the set so that the picture loop below loads theirs too;
            // SetCurProduct hides the product sprite when it finds no entry.
            mProducts.insert(burnt);
        }
    }
    mProductTextures.clear();
    mQualityTextures.clear();
    for (eProduct product : mProducts) {
        const std::string tag = Tag(product).get_utf8();
        mProductTextures[product] = kitchenArt::Picture(root, ("product_" + tag).c_str(), true);
        // A product without a quality picture gets no entry, and UpdateQualityObjectTexture then
        // passes a null texture to the request.
        if (const std::string quality = "quality_" + tag; buildRead::Has(root, quality.c_str()))
            mQualityTextures[product] = kitchenArt::Picture(root, quality.c_str(), true);
    }
    mCookedWait.SetLength(buildRead::Float(level, "cooking_delay", buildRead::kDuration));
    mOverCooking.SetLength(buildRead::Float(level, "burning_time", buildRead::kDuration));
    const float burning = buildRead::Float(level, "burning_delay", buildRead::kDuration);
    mBurning.SetLength(burning);
    mQualityDelay.mMin = buildRead::Float(level, "quality_delay_time_min", buildRead::kSeconds, buildRead::Or{0.0f});
    mQualityDelay.mMax = buildRead::Float(level, "quality_delay_time_max", buildRead::kSeconds, buildRead::Or{0.0f});
    mQualityDelay.Reset();
    mQualityWait.SetLength(buildRead::Float(level, "quality_wait_time", buildRead::kDuration));
    mQualityWait.Reset();
    // The warning timer starts together with mBurning but is shorter by the lead: a burning delay
    // of 5 seconds and a lead of 2 make it sound 3 seconds after kAboutToBurn begins.
    mBurnWarning.SetLength(burning - buildRead::Float(level, "burn_sound_lead", buildRead::kSeconds, buildRead::Or{0.0f}));
    mCookingSounds.clear();
    mReadySounds.clear();
    for (const TagTable<eProduct>& table = Tags<eProduct>::ms_tag_table; const auto& [prefix, sounds] :
         {std::pair{"sound_cooking_", &mCookingSounds}, std::pair{"sound_ready_", &mReadySounds}})
        for (int value = 0; value <= kProductDirtyGlass; ++value) {
            const std::string base = prefix + std::string(table.getTag(eProduct(value)).get_utf8());
            std::vector<CV50::str> names;
            // Names are numbered from 1 and reading stops at the first gap: with _1, _2 and _4
            // present, only the first two are kept.
            for (int i = 1;; ++i) {
                const CV50::str name =
                    buildRead::Text(root, (base + "_" + std::to_string(i)).c_str(), buildRead::Or{""});
                if (!name.bytes())
                    break;
                names.push_back(name);
            }
            if (!names.empty())
                (*sounds)[eProduct(value)] = names;
        }
    // Only a new station is put into kEmpty. Reading again later leaves the current state, and a
    // dish in progress, as they are.
    if (mState == kNew)
        SetState(kEmpty);
}

void TLRHotStation::PlayProductSound(const std::map<eProduct, std::vector<CV50::str>>& sounds, eProduct product) const
{
    const auto found = sounds.find(product);
    // A product without sounds stays silent. The empty check also keeps the upper bound of the
    // random index from becoming -1.
    if (found == sounds.end() || found->second.empty())
        return;
    fx::PlaySound(found->second[size_t(cRandom::RandRange(0, int(found->second.size()) - 1))]);
}

void TLRHotStation::ShowSafeFlame(bool visible, float progress)
{
    // Without the safe-flame upgrade flag the gauge stays hidden whatever the state asks for,
    // though its progress is still set.
    mSafeFlameSprite->SetVisible(visible && mSafeFlame);
    TUtils::SetAnimProgress(mSafeFlameSprite.get(), progress);
}

void TLRHotStation::SetState(eState state)
{
    // Each case does only what changes on entry, so it relies on what earlier states left behind.
    // The cook effect, for example, is started in kCooking and stopped here only in kEmpty, and
    // the cook ring stays visible through kCooked so that it can blink.
    switch (state) {
    case kEmpty:
        // These four timers are reset nowhere else in this class. Entering kCooking without
        // passing through here would let the new dish inherit the time the last one used up.
        mCookedWait.Reset();
        mOverCooking.Reset();
        mBurning.Reset();
        mBurnWarning.Reset();
        mCookProgress->SetVisible(false);
        mBadProgress->SetVisible(false);
        TUtils::SetSpriteScale(mBadProgress.get(), 1.0f);
        Restart(*mCookEffect, false);
        Restart(*mSteam, false);
        Restart(*mBadSteam, false);
        ShowSafeFlame(true, 1.0f);
        mBurnIcon->SetVisible(false);
        SetQuality(false);
        DropQualityRequest();
        break;
    case kCooking:
        // Arms a fresh request for this dish by resetting both its delay and its answer window.
        SetQualityRequestState(kRequestWaiting);
        mCookProgress->SetVisible(true);
        // The last dish may have been taken in mid-blink, which leaves the ring at an odd scale.
        TUtils::SetSpriteScale(mCookProgress.get(), 1.0f);
        TUtils::SetAnimProgress(mCookProgress.get(), 0.0f);
        Restart(*mCookEffect, true);
        ShowSafeFlame(true, 1.0f);
        mBurnIcon->SetVisible(false);
        PlayProductSound(mCookingSounds, mCurProduct);
        break;
    case kCooked:
        TUtils::SetAnimProgress(mCookProgress.get(), 1.0f);
        ShowSafeFlame(true, 1.0f);
        mBurnIcon->SetVisible(false);
        // One curve serves both rings. That works because the cook ring blinks only in kCooked and
        // the bad ring only in kAboutToBurn, and each entry starts the curve again.
        if (mBlinkCurve)
            mBlinkCurve->Start(true);
        new TFHFXParticle(mPos, CV50::str("restaurants/common/wave"), CV50::str(levelSources::kEveryWaveCurves.mFile));
        PlayProductSound(mReadySounds, mCurProduct);
        break;
    case kOverCooking:
        mCookProgress->SetVisible(false);
        mBadProgress->SetVisible(true);
        TUtils::SetSpriteScale(mBadProgress.get(), 1.0f);
        TUtils::SetAnimProgress(mBadProgress.get(), 0.0f);
        ShowSafeFlame(false, 0.0f);
        // The burn icon stands at the same offset as the safe-flame gauge and takes its place from
        // here on, under the same flag.
        mBurnIcon->SetVisible(mSafeFlame);
        Restart(*mSteam, true);
        // A mark already earned is lost once the dish over-cooks, and a request still open can no
        // longer be answered.
        SetQuality(false);
        DropQualityRequest();
        break;
    case kAboutToBurn:
        TUtils::SetAnimProgress(mBadProgress.get(), 1.0f);
        ShowSafeFlame(false, 0.0f);
        mBurnIcon->SetVisible(mSafeFlame);
        if (mBlinkCurve)
            mBlinkCurve->Start(true);
        break;
    case kBurnt:
        if (TUserData* user = TUserData::GetInstance())
            ++user->mCurrentRecord.mBurnCount;
        ShowSafeFlame(false, 0.0f);
        mBurnIcon->SetVisible(mSafeFlame);
        // The lookup uses the product as it was before burning, and SetCurProduct then swaps the
        // picture as well. A product with no burnt form stays as it is.
        if (const auto burnt = mBurntProducts.find(mCurProduct); burnt != mBurntProducts.end())
            SetCurProduct(burnt->second);
        mBadProgress->SetVisible(false);
        TUtils::SetAnimProgress(mBadProgress.get(), 1.0f);
        Restart(*mSteam, false);
        Restart(*mBadSteam, true);
        break;
    case kNew: break;
    }
    // The subclass hook runs before mState changes, so inside it mState is still the state being
    // left and the argument is the one being entered.
    OnStateEntered(state);
    mState = state;
}

void TLRHotStation::SetQualityRequestState(eRequestState state)
{
    switch (state) {
    case kRequestWaiting:
        mQualityDelay.Reset();
        mQualityWait.Reset();
        break;
    case kRequesting:
        SetAnswerActive(true);
        mRequest->Show();
        mRequest->SetProgress(0.0f);
        UpdateQualityObjectTexture();
        fx::PlaySound(CV50::str(kRequestSound));
        kitchenTutorial::Report(mReports.rises);
        break;
    // Reached when the answer window runs out. Unlike DropQualityRequest, this path plays the end
    // sound and reports the close to the tutorial.
    case kRequestFinished:
        SetAnswerActive(false);
        mRequest->Hide(false);
        fx::PlaySound(CV50::str(kRequestEndSound));
        kitchenTutorial::Report(mReports.closes);
        break;
    }
    mRequestState = state;
}

void TLRHotStation::DropQualityRequest()
{
    // Returning early keeps repeated drops harmless, as when a dish over-cooks and is then taken.
    // A request still waiting is also marked finished, which stops its delay from running on.
    if (mRequestState == kRequestFinished)
        return;
    SetAnswerActive(false);
    mRequest->Hide(false);
    mRequestState = kRequestFinished;
}

void TLRHotStation::UpdateQualityRequest(float day)
{
    if (mRequestState == kRequestWaiting) {
        mQualityDelay.Advance(day);
        if (mQualityDelay.Elapsed())
            SetQualityRequestState(kRequesting);
    } else if (mRequestState == kRequesting) {
        mQualityWait.Advance(day);
        if (mQualityWait.Elapsed())
            SetQualityRequestState(kRequestFinished);
        mRequest->SetProgress(Share(mQualityWait));
    }
}

void TLRHotStation::UpdateQualityObjectTexture()
{
    const auto found = mQualityTextures.find(mCurProduct);
    mRequest->SetObjectTexture(found != mQualityTextures.end() ? found->second : nullptr);
}

void TLRHotStation::Update(float dt)
{
    // The state is read after the base update, so a change made there is handled in this same
    // frame.
    TLRStation::Update(dt);
    const float day = TDayClock::Share(dt);
    switch (mState) {
    case kCooking:
        // Cooking progress comes from the base's mElapsed and mTime; a cooking time of zero shows
        // a full ring instead of dividing by zero.
        TUtils::SetAnimProgress(mCookProgress.get(), mTime > 0.0f ? mElapsed / mTime : 1.0f);
        UpdateQualityRequest(day);
        break;
    case kCooked:
        mCookedWait.Advance(day);
        if (mCookedWait.Elapsed()) {
            SetState(kOverCooking);
            // Leaves before the code below, which would otherwise go on to set the gauge and blink
            // the ring that the new state has just hidden.
            break;
        }
        // The gauge runs down as the wait runs up: 2 seconds into a wait of 8 it shows 0.75 of its
        // animation.
        TUtils::SetAnimProgress(mSafeFlameSprite.get(), 1.0f - Share(mCookedWait));
        UpdateQualityRequest(day);
        if (mBlinkCurve) {
            // Blinking advances by the frame's dt, while the stage timers take the day's share of
            // it.
            mBlinkCurve->Advance(dt);
            TUtils::SetSpriteScale(mCookProgress.get(), mBlinkCurve->getValue(CV50::str("scale"), 1.0f));
        }
        break;
    case kOverCooking:
        mOverCooking.Advance(day);
        if (mOverCooking.Elapsed())
            SetState(kAboutToBurn);
        else
            TUtils::SetAnimProgress(mBadProgress.get(), Share(mOverCooking));
        break;
    case kAboutToBurn:
        mBurning.Advance(day);
        if (mBurning.Elapsed()) {
            SetState(kBurnt);
        } else if (mBlinkCurve) {
            mBlinkCurve->Advance(dt);
            TUtils::SetSpriteScale(mBadProgress.get(), mBlinkCurve->getValue(CV50::str("scale"), 1.0f));
        }
        // Checked outside the branch above so that it still runs in the frame the dish burns. With
        // a lead of 0 both timers elapse in that same frame and the warning is still heard.
        // Testing Elapsed() before and after the advance makes it play once per dish.
        if (!mBurnWarning.Elapsed()) {
            mBurnWarning.Advance(day);
            if (mBurnWarning.Elapsed())
                fx::PlaySound(CV50::str(kBurnWarningSound));
        }
        break;
    default: break;
    }
    // The bubble fades whatever the dish does, and takes clicks as long as it is drawn.
    mRequest->Update(dt);
    // Asked after the request's own update, so the answer stops taking clicks in the same frame
    // the bubble reaches kHidden.
    SetAnswerShown(mRequest->GetState() != TLRQualityRequest::kHidden);
}

eProduct TLRHotStation::Take()
{
    // Entering kEmpty clears the quality mark before the base hands the product over, so a caller
    // that needs the mark has to read it before calling Take.
    SetState(kEmpty);
    return TLRStation::Take();
}

void TLRHotStation::Run(eProduct raw)
{
    // The base goes first because entering kCooking picks its sound by mCurProduct.
    TLRStation::Run(raw);
    if (mState == kEmpty)
        SetState(kCooking);
}

void TLRHotStation::Complete()
{
    TLRStation::Complete();
    // The base's work can be started again on a busy station. This check keeps the end of that
    // work from turning an over-cooked or burnt dish back into a cooked one.
    if (mState == kCooking)
        SetState(kCooked);
}

void TLRHotStation::SetCurProduct(eProduct product)
{
    TLRStation::SetCurProduct(product);
    const auto texture = mProductTextures.find(product);
    // With no product, or one that has no picture entry, the sprite keeps its old texture but is
    // hidden.
    const bool shown = product != kProductNone && texture != mProductTextures.end();
    if (shown)
        mProductSprite->SetTexture(texture->second);
    mProductSprite->SetVisible(shown);
}

bool TLRHotStation::HitTest(const CV50::TPoint& point)
{
    if (TLRStation::HitTest(point))
        return true;
    // Above its click area (its top edge included), within its width, the dish and the steam
    // rising from it are the station's too; beside and below it lie its neighbours' click areas.
    const CV50::TVec2 local(float(point.x) - mPos.x, float(point.y) - mPos.y);
    // Screen y grows downwards, so above means a smaller y. For a station at (300, 400) with a box
    // from (-40, -60) to (40, 0), the point (310, 320) becomes (10, -80) and goes on to the
    // sprites, while (350, 320) becomes (50, -80) and is refused for its x.
    if (mLocked || local.y > mBBox.GetMin().y || local.x < mBBox.GetMin().x || local.x > mBBox.GetMax().x)
        return false;
    // The sprites stand in screen pixels: their parent is the plain spec.
    static const CV50::TDrawSpec kScreen(CV50::TVec2(0, 0), 1.0f, 1.0f, 0);
    for (CV50::TSprite* drawn : {static_cast<CV50::TSprite*>(mProductSprite.get()), static_cast<CV50::TSprite*>(mCookEffect.get()),
                                 static_cast<CV50::TSprite*>(mSteam.get()), static_cast<CV50::TSprite*>(mBadSteam.get())})
        if (drawn && drawn->IsVisible() && drawn->HitTest(point, kScreen, -1, 0))
            return true;
    return false;
}

void TLRHotStation::SetLayer(int layer)
{
    // The offsets set the drawing order within a station: product 4, cook effect 5, rings 6, steam
    // 8, and the request at 15. They repeat the constructor's values except for the flame and burn
    // icon, which take mFlameLayer.
    mRequest->SetLayer(layer + 15);
    mCookProgress->SetLayer(layer + 6);
    mBadProgress->SetLayer(layer + 6);
    mCookEffect->SetLayer(layer + 5);
    mSteam->SetLayer(layer + 8);
    mBadSteam->SetLayer(layer + 8);
    mProductSprite->SetLayer(layer + 4);
    mSafeFlameSprite->SetLayer(layer + mFlameLayer);
    mBurnIcon->SetLayer(layer + mFlameLayer);
    TLRStation::SetLayer(layer);
}

void TLRHotStation::SetPosition(const CV50::TVec2& p)
{
    // Offsets are added to the argument rather than to mPos, because the base is given the new
    // position only at the end.
    auto at = [&p](const CV50::TVec2& offset) { return CV50::TVec2(p.x + offset.x, p.y + offset.y); };
    mRequest->SetPosition(at(mRequestOffset));
    kitchenArt::Place(*mCookProgress, at(mCookProgressOffset));
    kitchenArt::Place(*mBadProgress, at(mBadProgressOffset));
    kitchenArt::Place(*mSafeFlameSprite, at(mSafeFlameOffset));
    kitchenArt::Place(*mBurnIcon, at(mSafeFlameOffset));
    // When the flag is set, these four sprites are placed according to the product, and moving
    // them here would overwrite that placement.
    if (!mPlacedPerProduct) {
        kitchenArt::Place(*mCookEffect, at(mCookEffectOffset));
        kitchenArt::Place(*mSteam, at(mSteamOffset));
        kitchenArt::Place(*mBadSteam, at(mBadSteamOffset));
        kitchenArt::Place(*mProductSprite, at(mProductOffset));
    }
    TLRStation::SetPosition(p);
}
