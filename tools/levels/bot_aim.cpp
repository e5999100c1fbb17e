// TBotAim: the middle of a thing's drawn pictures.
#include "levels/bot_aim.h"

#include "framework/sprite_holder.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <vector>

namespace {

// The held sprites are drawn from the screen's origin, unscaled.
const CV50::TDrawSpec& Screen()
{
    static const CV50::TDrawSpec screen(CV50::TVec2(0, 0), 1.0f, 1.0f, 0);
    return screen;
}

bool Empty(const CV50::TRect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Far enough that no picture overlaps where it stood.
constexpr float kAside = 4000.0f;

} // namespace

bool TBotAim::Rect(const CV50::TSprite& sprite, CV50::TRect& rect)
{
    // Measuring changes nothing; the sprite's measure is simply not marked const.
    rect = const_cast<CV50::TSprite&>(sprite).GetRect(Screen(), -1);
    return sprite.IsVisible() && !Empty(rect);
}

CV50::TPoint TBotAim::Try(const CV50::TRect& rect, int attempt)
{
    // In eighths of the rectangle's size from its middle: the middle, half way to the edges, then
    // near them (a head above whatever stands in front).
    static const int kOffsets[kTries][2] = {{0, 0},  {0, 2},  {0, -2}, {-2, 0}, {2, 0},  {0, -3}, {-2, 2},
                                            {2, 2},  {-2, -2}, {2, -2}, {0, 3},  {-3, 0}, {3, 0}};
    const int* offset = kOffsets[attempt % kTries];
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    return CV50::TPoint((rect.left + rect.right) / 2 + offset[0] * width / 8,
                        (rect.top + rect.bottom) / 2 + offset[1] * height / 8);
}

bool TBotAim::Drawn(const void* object, CV50::TVec2 at, const std::function<void(const CV50::TVec2&)>& move,
                    CV50::TRect& rect)
{
    if (const auto known = mKnown.find(object); known != mKnown.end()) {
        rect = known->second;
        return true;
    }
    TSpriteHolder* holder = TSpriteHolder::GetInstance();
    if (!holder)
        return false;
    const auto& sprites = holder->GetSprites();
    std::vector<CV50::TRect> before;
    for (const auto& sprite : sprites)
        before.push_back(sprite->GetRect(Screen(), -1));
    move(CV50::TVec2(at.x + kAside, at.y));
    CV50::TRect drawn(10000000, 10000000, -10000000, -10000000);
    for (size_t i = 0; i < sprites.size() && i < before.size(); ++i) {
        const CV50::TRect after = sprites[i]->GetRect(Screen(), -1);
        if (sprites[i]->IsVisible() && !Empty(before[i]) && after.left == before[i].left + int(kAside))
            drawn.Union(drawn, before[i]);
    }
    move(at);
    if (Empty(drawn))
        return false;
    rect = drawn;
    mKnown[object] = rect;
    return true;
}
