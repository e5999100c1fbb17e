// TLRStove: per-product offsets fall back on the root's plain offsets; the coals' timer runs on
// the frame while the day is held.
#include "restaurant/stove.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "restaurant/kitchen_art.h"
#include "shell/user_data.h"

// Adds a pan, flickering coals and a quality trigger to the hot station's cooking cycle. The
// constructor creates these parts and registers both sprites, and the destructor takes the sprites
// out again. Init fills the offsets, so it must run before SetPosition and OnStateEntered can put
// anything in its right place. The pan follows the product through SetCurProduct, while the coals
// run on their own timer in Update, whatever the station is doing.
TLRStove::TLRStove()
    : TLRHotStation({tutorialSteps::eKitchenReport::kStoveRequest, tutorialSteps::eKitchenReport::kStoveRequestClosed},
                    5),
      mTrigger(std::make_unique<TLRTrigger>())
{
    mPlacedPerProduct = true;
    // The stove owns the trigger, so this subscription ends with the stove and needs no
    // unsubscribing.
    mTrigger->mEvent.Subscribe(MakeDelegate(this, &TLRStove::OnQualityTrigger));
    const TUserData* user = TUserData::GetInstance();
    // Read once, at construction. Only the value 1 gives the safe flame, and missing user data
    // leaves it off.
    mSafeFlame = user && user->mCurrentRecord.mUpgStoveSafeFlames == 1;
    mPan = CV50::TSprite::Create(3, nullptr);
    mPan->SetVisible(false);
    mCoals = CV50::TSprite::Create(1, nullptr);
    mCoals->SetVisible(false);
    fx::AddSprite(mPan);
    fx::AddSprite(mCoals);
}

TLRStove::~TLRStove()
{
    fx::RemoveSprite(mPan);
    fx::RemoveSprite(mCoals);
}

void TLRStove::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRStation::Init(level, root);
    // The heroine answers the quality request at its trigger.
    const TiXmlElement* trigger = buildRead::Child(level, "trigger");
    mTrigger->Init(trigger, trigger);
    mRequest->Init(level, level);
    mPanOffset = EffectOffset(root, "offset_pan");
    ReadSprites(root);
    mPan->SetTexture(kitchenArt::Picture(root, "texture_pan", true));
    mCoals->SetTexture(kitchenArt::Picture(root, "texture_coals", true));
    mCoals->SetVisible(true);
    mCoalsOffset = EffectOffset(root, "offset_coals");
    // x becomes the shortest phase and y the longest; the bounds are set before Reset starts the
    // first phase.
    const CV50::TVec2 coals =
        buildRead::Pair(root, "time_coals", buildRead::kSeconds, buildRead::kSeconds, buildRead::Or{CV50::TVec2()});
    mCoalsTimer.mMin = coals.x;
    mCoalsTimer.mMax = coals.y;
    mCoalsTimer.Reset();
    ReadCooking(level, root);
    // Read after the products are known: each product may have its own offsets.
    const struct {
        const char* key;
        std::map<eProduct, CV50::TVec2>* offsets;
    } perProduct[] = {{"offset_product", &mProductOffsets},
                      {"offset_steam", &mSteamOffsets},
                      {"offset_steam_bad", &mBadSteamOffsets},
                      {"offset_cook_effect", &mCookEffectOffsets}};
    // A product whose tag reads "soup" looks up "offset_steam_soup" and, without it, takes the
    // plain "offset_steam". Each entry of mProducts thus gets an offset in all four maps, and
    // PlaceFor finds one for it.
    for (const auto& [key, offsets] : perProduct) {
        const CV50::TVec2 fallback = EffectOffset(root, key);
        offsets->clear();
        for (eProduct product : mProducts) {
            const std::string own = std::string(key) + "_" + Tags<eProduct>::ms_tag_table.getTag(product).get_utf8();
            (*offsets)[product] =
                buildRead::Pair(root, own.c_str(), buildRead::kOffset, buildRead::kOffset, buildRead::Or{fallback});
        }
    }
}

// A product missing from the map leaves the sprite where it was. With mPos (400, 300) and offset
// (10, -25) the sprite goes to (410, 275).
void TLRStove::PlaceFor(CV50::TSprite& sprite, const std::map<eProduct, CV50::TVec2>& offsets, eProduct product)
{
    const auto found = offsets.find(product);
    if (found != offsets.end())
        kitchenArt::Place(sprite, CV50::TVec2(mPos.x + found->second.x, mPos.y + found->second.y));
}

void TLRStove::OnStateEntered(eState state)
{
    if (state == kCooking) {
        PlaceFor(*mSteam, mSteamOffsets, mCurProduct);
        PlaceFor(*mProductSprite, mProductOffsets, mCurProduct);
        PlaceFor(*mCookEffect, mCookEffectOffsets, mCurProduct);
    } else if (state == kBurnt) {
        PlaceFor(*mBadSteam, mBadSteamOffsets, mCurProduct);
    }
}

void TLRStove::Update(float dt)
{
    TLRHotStation::Update(dt);
    mCoalsTimer.Advance(dt);
    if (mCoalsTimer.Elapsed()) {
        mCoalsTimer.Reset();
        mCoalsBrightening = !mCoalsBrightening;
    }
    // Two seconds into an eight-second phase the share is 0.25: alpha 0.25 while brightening, 0.75
    // while dimming. The flip at a phase's end swaps the formulas, so the glow turns around
    // without a jump. A zero length counts as finished, which avoids dividing by zero.
    const float share = mCoalsTimer.mDuration > 0.0f ? mCoalsTimer.mElapsed / mCoalsTimer.mDuration : 1.0f;
    mCoals->GetDrawSpec().mAlpha = mCoalsBrightening ? share : 1.0f - share;
}

void TLRStove::SetLayer(int layer)
{
    mTrigger->SetLayer(layer + 15);
    mPan->SetLayer(layer + 3);
    mCoals->SetLayer(layer + 1);
    TLRHotStation::SetLayer(layer);
}

// The stove's own parts are placed from p, because mPos belongs to the base, which is called last.
void TLRStove::SetPosition(const CV50::TVec2& p)
{
    mTrigger->SetPosition(CV50::TVec2(p.x + mAnswerOffset.x, p.y + mAnswerOffset.y));
    kitchenArt::Place(*mPan, CV50::TVec2(p.x + mPanOffset.x, p.y + mPanOffset.y));
    kitchenArt::Place(*mCoals, CV50::TVec2(p.x + mCoalsOffset.x, p.y + mCoalsOffset.y));
    TLRHotStation::SetPosition(p);
}

void TLRStove::SetCurProduct(eProduct product)
{
    TLRHotStation::SetCurProduct(product);
    // A product without a texture of its own hides the pan, just as an empty stove does.
    const bool shown = product != kProductNone && mProductTextures.count(product);
    mPan->SetVisible(shown);
}

void TLRStove::OnQualityTrigger(eProduct)
{
    SetQualityRequestState(kRequestFinished);
    SetQuality(true);
}
