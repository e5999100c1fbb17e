// The hidden objects' effects: the collect image plays its legs from curve files, the fly image
// flies on the shared curve flight, the bonus dish hands over to a fly image.
#include "minigames/hog/effects.h"

#include "framework/bezier_function_union.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "minigames/mg_data.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

using CV50::str;

namespace {
constexpr int kStarsLayer = 251;
constexpr float kTrailFade = 10.0f;
constexpr float kTrailShrink = 1.0f;
constexpr float kDishTrail = 0.05f;

// Without a curve every value reads 0: a leg stays at its start, and scales and alphas are 0.
float Curve(const TBezierFunctionUnion* curve, const char* name)
{
    return curve ? curve->getValue(str(name), 0.0f) : 0.0f;
}

void Count(const char* key)
{
    mg::SetInt(key, mg::GetInt(key, contentNumber::kTally) + 1);
}
} // namespace

TFHHogFxCollectImage::TFHHogFxCollectImage(const str& texture, CV50::TVec2 start, CV50::TVec2 via, CV50::TVec2 end)
    : mTexture(texture), mPos(start), mStart(start), mVia(via), mEnd(end),
      mStartCurve(fx::StartCurves(str("config/curves/fx_mg_hog_collect_start.xml"))),
      mFinishCurve(fx::StartCurves(str("config/curves/fx_mg_hog_collect_finish.xml"))),
      // The found object's own mint sparkles, with the glints every flying picture carries.
      mStars("fx/mg_hog_star_1.lua", "fx/mg_star_2.lua", kStarsLayer, start)
{
    TStorage<TFHHogFxCollectImage>::Add(this);
    mSprite = CV50::TSprite::Create(kLayer, fx::Texture(texture, false));
    fx::AddSprite(mSprite);
    // Sets mScale from the curve before the first draw; otherwise the picture would show one frame
    // at the default scale of 1.
    StartLeg(mStartCurve.get());
    UpdateDrawspec();
}

TFHHogFxCollectImage::~TFHHogFxCollectImage()
{
    fx::RemoveSprite(mSprite);
}

void TFHHogFxCollectImage::StartLeg(TBezierFunctionUnion* curve)
{
    if (curve)
        curve->Start(false);
    mScale = Curve(curve, "scale") / 100.0f;
}

// Each axis has its own percentage, so the path may bend between the two points. From (100,100) to
// (300,500), a pos_x of 50 and a pos_y of 25 give (200,200). Without a curve the leg is over on
// its first call.
bool TFHHogFxCollectImage::FlyLeg(const CV50::TVec2& from, const CV50::TVec2& to, TBezierFunctionUnion* curve,
                                  float dt)
{
    if (curve)
        curve->Advance(dt);
    mPos = CV50::TVec2(from.x + (to.x - from.x) * Curve(curve, "pos_x") / 100.0f,
                       from.y + (to.y - from.y) * Curve(curve, "pos_y") / 100.0f);
    mScale = Curve(curve, "scale") / 100.0f;
    return !curve || curve->IsComplete();
}

// Runs one phase per update. If both curves are missing, the picture still arrives on the third
// update and the find is counted, so the run does not wait for it forever.
void TFHHogFxCollectImage::Update()
{
    const float dt = fx::GameTick();
    switch (mPhase) {
    case kFirstLeg:
        if (FlyLeg(mStart, mVia, mStartCurve.get(), dt))
            mPhase = kSecondLegStart;
        break;
    case kSecondLegStart:
        // The second leg begins exactly at the via point, wherever the first curve's last values
        // left the picture. Its curve first advances on the next update.
        mPos = mVia;
        StartLeg(mFinishCurve.get());
        mPhase = kSecondLeg;
        break;
    case kSecondLeg:
        if (FlyLeg(mVia, mEnd, mFinishCurve.get(), dt)) {
            // Leaving kSecondLeg makes the arrival count once, even if Update runs again before
            // the registry deletes the effect. The alpha of 0 hides the picture until then.
            mPhase = kArrived;
            mSprite->GetDrawSpec().mAlpha = 0.0f;
            TStorage<TFHHogFxCollectImage>::RequestRemove(this);
            Count("hog_mg_item_collected");
        }
        break;
    default: break;
    }
    mTrailTimer -= dt;
    // The timer restarts from the full interval without carrying the overshoot, so a long tick
    // leaves one trail picture and not several. With ticks of 0.016 the timer goes 0.024, 0.008,
    // -0.008, which makes one picture every third update.
    if (mTrailTimer <= 0.0f) {
        mTrailTimer = kTrailInterval;
        new cFxMoution(mTexture, mPos, 0.0f, kTrailFade, kTrailShrink, str("effect"), mScale);
    }
    UpdateDrawspec();
}

void TFHHogFxCollectImage::UpdateDrawspec()
{
    mSprite->GetDrawSpec().mMatrix = fx::Transform(mScale, mScale, 0.0f, mPos);
    mStars.Follow(mPos);
}

TFHHogFxFlyImage::TFHHogFxFlyImage(const str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval,
                                   float startScale, float endScale, float delay)
    : mFlight({texture, kLayer, startScale, endScale, kSpin, trailInterval, kTrailFade}, from,
              // Unlike the plates' flights, a dish's arc bows down the screen either way.
              TFHMgFlight::AsidePoint(from, to, to.x >= from.x), to, kSpeed, delay),
      mStars("fx/mg_star_1.lua", "fx/mg_star_2.lua", kStarsLayer, from)
{
    TStorage<TFHHogFxFlyImage>::Add(this);
}

void TFHHogFxFlyImage::Update()
{
    // The count is made on arrival, so a dish still in the air is not yet in the result.
    if (mFlight.Advance(fx::GameTick())) {
        TStorage<TFHHogFxFlyImage>::RequestRemove(this);
        Count("hog_mg_dish_collected");
    }
    mStars.Follow(mFlight.GetPosition());
}

TFHHogFxBonusDish::TFHHogFxBonusDish(const str& texture, CV50::TVec2 position, CV50::TVec2 target, float delay)
    : mTexture(texture), mDelay(delay), mPos(position), mTarget(target),
      mCurve(fx::StartCurves(str("config/curves/fx_mg_hog_bonus_dish.xml")))
{
    TStorage<TFHHogFxBonusDish>::Add(this);
    mSprite = CV50::TSprite::Create(kLayer, fx::Texture(texture, false));
    mFlashSprite = CV50::TSprite::Create(kLayer + 1, fx::Texture(str("minigame_hog/bonus_flash"), false));
    mFlashSprite->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    // Both sprites are registered at once but stay invisible through the delay, since their alphas
    // are first written in kShowing.
    for (const auto* sprite : {&mSprite, &mFlashSprite}) {
        (*sprite)->GetDrawSpec().mAlpha = 0.0f;
        (*sprite)->GetDrawSpec().mMatrix = fx::Transform(1.0f, 1.0f, 0.0f, mPos);
        fx::AddSprite(*sprite);
    }
}

TFHHogFxBonusDish::~TFHHogFxBonusDish()
{
    fx::RemoveSprite(mSprite);
    fx::RemoveSprite(mFlashSprite);
    // The handle is empty if the dish goes before its delay has run out, as the stars start only
    // then.
    if (std::shared_ptr<TFHMgFxStars> stars = mStars.lock())
        stars->Stop();
}

void TFHHogFxBonusDish::Update()
{
    const float dt = fx::GameTick();
    if (mPhase == kWaiting) {
        mDelay -= dt;
        // A delay of 0 passes on the first update. That update only starts the stars and the
        // sound; the curve moves from the next one.
        if (mDelay > 0.0f)
            return;
        mStars = TFHMgFxStars::Start(str("fx/mg_hog_bonus_dish.lua"), kLayer - 1);
        if (std::shared_ptr<TFHMgFxStars> stars = mStars.lock())
            stars->SetPosition(mPos);
        mPhase = kShowing;
        fx::PlaySound(str("audio/sfx/minigame_hog/bonus_dish.ogg"));
        return;
    }
    // In kGone a further update before the removal must not launch a second fly image.
    if (mPhase != kShowing)
        return;
    if (mCurve)
        mCurve->Advance(dt);
    // Without a curve the dish is never seen in place, but it still flies off and is counted
    // through the fly image.
    if (!mCurve || mCurve->IsComplete()) {
        TStorage<TFHHogFxBonusDish>::RequestRemove(this);
        new TFHHogFxFlyImage(mTexture, mPos, mTarget, kDishTrail, 1.0f, 1.0f, 0.0f);
        mPhase = kGone;
    }
    // These alphas are used as they come from the curve, unlike the collect image's scales, which
    // are percentages.
    mSprite->GetDrawSpec().mAlpha = Curve(mCurve.get(), "dish_alpha");
    mFlashSprite->GetDrawSpec().mAlpha = Curve(mCurve.get(), "flash_alpha");
}
