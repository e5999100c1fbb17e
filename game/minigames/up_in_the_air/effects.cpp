// TFHUaFxCollectImage: the arrival list is a blackboard text of numbers separated by spaces.
#include "minigames/up_in_the_air/effects.h"

#include "framework/fx_support.h"
#include "minigames/mg_data.h"
#include "minigames/up_in_the_air/object.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <sstream>
#include <string>

using CV50::str;

namespace {
constexpr int kCollectLayer = 250, kCollectShadowLayer = 99;
constexpr float kCollectShadowAlpha = 0.2f;
} // namespace

TFHUaFxCollectImage::TFHUaFxCollectImage(int type, const str& texture, CV50::TVec2 from, CV50::TVec2 to,
                                         float startScale, float endScale, float delay)
    : mType(type),
      mFlight({texture, kCollectLayer, startScale, endScale, kSpin, 0.0f, 1.0f}, from,
              TFHMgFlight::AsidePoint(from, to, to.x >= from.x), to, kSpeed, delay)
{
    TStorage<TFHUaFxCollectImage>::Add(this);
    mShadow = CV50::TSprite::Create(kCollectShadowLayer, fx::Texture(str("minigame_up_in_the_air/{world}/shadow"), false));
    mShadow->GetDrawSpec().mAlpha = 0.0f;
    fx::AddSprite(mShadow);
    PlaceShadow();
}

// The destructor is the one place that reports the product, so a picture destroyed in mid-flight
// counts as arrived too. The separator goes in only after existing text: products 3 and 5 give "3"
// and then "3 5".
TFHUaFxCollectImage::~TFHUaFxCollectImage()
{
    fx::RemoveSprite(mShadow);
    const str arrivals = mg::GetStr(kArrivalsKey);
    mg::SetStr(kArrivalsKey, arrivals + str::getFormatted(arrivals.bytes() ? " %d" : "%d", mType));
}

void TFHUaFxCollectImage::Update()
{
    if (mFlight.Advance(fx::GameTick()))
        TStorage<TFHUaFxCollectImage>::RequestRemove(this);
    PlaceShadow();
}

void TFHUaFxCollectImage::PlaceShadow()
{
    // The shadow stays invisible through the start delay and again once the flight has arrived.
    const bool flying = mFlight.HasStarted() && !mFlight.HasArrived();
    mShadow->GetDrawSpec().mAlpha = flying ? kCollectShadowAlpha : 0.0f;
    // The offset follows the picture's size: at scale 0.5 the shadow lies half of kShadowOffset
    // away.
    const float scale = mFlight.GetScale();
    mShadow->GetDrawSpec().mMatrix =
        fx::Transform(scale, scale, mFlight.GetAngle(), mFlight.GetPosition() + TFHUaObject::kShadowOffset * scale);
}

std::vector<int> TFHUaFxCollectImage::TakeArrivals()
{
    const str arrivals = mg::GetStr(kArrivalsKey);
    std::vector<int> products;
    if (!arrivals.bytes())
        return products;
    // Emptied before parsing, so that no arrival is handed out twice. The text "3 5 3" gives 3, 5,
    // 3: order and repeats are kept, and reading stops at the first thing that is not a number.
    mg::SetStr(kArrivalsKey, str());
    std::istringstream in{std::string(arrivals.view())};
    for (int product = 0; in >> product;)
        products.push_back(product);
    return products;
}
