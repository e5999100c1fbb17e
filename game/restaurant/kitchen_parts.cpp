// The kitchen objects' shared sprites and bars.
#include "restaurant/kitchen_parts.h"

#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "restaurant/kitchen_art.h"

#include <algorithm>
#include <cmath>

namespace kitchen {

// Makes sprites that run on the game clock, crops bars to their lower part and converts
// coordinates to pixels. If there is no game clock, the sprite keeps the one it was created with.
std::shared_ptr<CV50::TAnimatedSprite> GameClockSprite(int layer)
{
    std::shared_ptr<CV50::TAnimatedSprite> sprite = CV50::TAnimatedSprite::Create(layer);
    if (std::shared_ptr<CV50::TClock> clock = kitchenArt::GameClock())
        sprite->SetClock(clock);
    return sprite;
}

void ShowLowerShare(CV50::TSprite& bar, float share, bool centred)
{
    const std::shared_ptr<CV50::TTexture>& texture = bar.GetTexture();
    const float w = texture ? float(texture->GetWidth()) : 0.0f;
    const float h = texture ? float(texture->GetHeight()) : 0.0f;
    // NaN is caught first because std::clamp would let it through.
    share = std::isnan(share) ? 1.0f : std::clamp(share, 0.0f, 1.0f);
    const float cut = std::ceil(h * (1.0f - share));
    CV50::TDrawSpec& spec = bar.GetDrawSpec();
    spec.mFlags |= CV50::kDrawSourceRect | CV50::kDrawOwnOrigin;
    spec.mSourceRect = CV50::TRect(0, int(cut), int(w), int(h));
    // The origin moves up by the rows cut off, so the remaining rows stay in place. For a height
    // of 50 and a share of 0.25, cut is ceil(37.5) = 38 and a centred origin is 25 - 38 = -13: row
    // 38 is drawn 13 below the centre, where it lies in the whole picture.
    spec.mOrigin = centred ? CV50::TVec2(w * 0.5f, h * 0.5f - cut) : CV50::TVec2(0.0f, -cut);
}

int ToPixel(float coordinate)
{
    if (std::isnan(coordinate))
        return 0;
    // The largest float below 2^31 and its negative both convert exactly.
    return int(std::clamp(coordinate, -2147483520.0f, 2147483520.0f));
}

CV50::TPoint ShiftToAnchor(const CV50::TPoint& point, const CV50::TVec2& position, const CV50::TVec2& anchor)
{
    // The sum is truncated once, at the end: 10 + 3.5 - 15 = -1.5 becomes -1.
    return CV50::TPoint(ToPixel(float(point.x) + position.x - anchor.x), ToPixel(float(point.y) + position.y - anchor.y));
}

} // namespace kitchen
