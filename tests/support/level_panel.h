// What the walks look for on a restaurant level's panels (the start, win and fail panels, laid
// out alike on the pirate ship and in worlds 2 to 6): the panel standing on the screen, and its
// red button ready for a press.
#pragma once
#include "support/x11_window.h"

namespace testsupport {

// The middle of the panels' big button (Start, Next), of the fail panel's Try again, and a spot
// of the title ribbon's mustard.
constexpr int kPanelButtonX = 512, kPanelButtonY = 522;
constexpr int kTryAgainX = 512, kTryAgainY = 412;
constexpr int kPanelRibbonX = 362, kPanelRibbonY = 242;

inline bool LevelPanelShown(const Picture& frame)
{
    return PixelAt(frame, kPanelRibbonX, kPanelRibbonY) == 0xF2B63D;
}

// A panel that has landed with the red button whose middle is given, at rest or under the
// pointer. While a panel flies in, its buttons are not there yet (the start panel shows a grey
// Start that takes no press), and the ribbon may pass its spot on the way.
inline bool LevelPanelRedButtonShown(const Picture& frame, int x, int y)
{
    const uint32_t face = PixelAt(frame, x - 82, y);
    return LevelPanelShown(frame) && (face == 0xE8553A || face == 0xED7761);
}

inline bool LevelStartShown(const Picture& frame)
{
    return LevelPanelRedButtonShown(frame, kPanelButtonX, kPanelButtonY);
}

inline bool LevelFailShown(const Picture& frame)
{
    return LevelPanelRedButtonShown(frame, kTryAgainX, kTryAgainY);
}

} // namespace testsupport
