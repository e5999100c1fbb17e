// Small sprite helpers the shop's pieces share: placing a sprite, a point far off screen that
// clears every hover, and the message that flies over the restaurant.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "framework/fly_text.h"
#include "render/sprite.h"

namespace shopsprites {

inline const CV50::TPoint kFarAway(-1000, -1000);

// The translation of the sprite's draw specification.
inline void Place(CV50::TSprite& sprite, CV50::TVec2 const& position)
{
    sprite.GetDrawSpec().mMatrix.m[2][0] = position.x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = position.y;
}

// Where the shop's messages fly from: the middle of the restaurant, or low over its counter,
// clear of the tutorial's hint and the strip.
inline const CV50::TVec2 kMessageHigh(260, 234);
inline const CV50::TVec2 kMessageLow(260, 370);

// A text over the shop's restaurant that fades in, stays and drifts up as it fades out. One
// message at a time: a newer one takes the place of any still showing.
inline void ShowMessage(CV50::str const& text, CV50::TVec2 const& anchor = kMessageHigh)
{
    TStorage<TFHFlyText>::DestroyAll();
    new TFHFlyText(50000, text, anchor, CV50::str("config/curves/fx_message_shop.xml"), CV50::TVec2(800, 400));
}

} // namespace shopsprites
