// Where a walker (the heroine) shows in the running program's frame: the pixels her body changes,
// read back with and without it, and the status bar's top edge, for the screen tests of both
// restaurant families (game_loop_screen_fixture.h).
#pragma once
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace walkerscreen {

struct Box {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool Empty() const { return right < left; }
};

// The box of the pixels that differ between two frames.
inline Box ChangedBetween(const testsupport::Picture& a, const testsupport::Picture& b)
{
    Box box;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const size_t at = (size_t(y) * size_t(a.width) + size_t(x)) * 4;
            if (std::abs(int(a.bgra[at]) - int(b.bgra[at])) + std::abs(int(a.bgra[at + 1]) - int(b.bgra[at + 1])) +
                    std::abs(int(a.bgra[at + 2]) - int(b.bgra[at + 2])) > 24) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

// The box of the body's whole picture as drawn with the status bar out of the way: the frame
// with the body shown and hidden, both under the hidden bar. step draws one frame.
template <class Step, class Shown>
Box WholeBody(CV50::TSprite& body, CV50::TWindow& bar, Step step, Shown shown)
{
    bar.RemoveFlags(CV50::TWindow::kWindowVisible);
    step();
    const testsupport::Picture with = shown();
    body.SetVisible(false);
    step();
    const testsupport::Picture without = shown();
    body.SetVisible(true);
    bar.AddFlags(CV50::TWindow::kWindowVisible);
    step();
    return ChangedBetween(with, without);
}

} // namespace walkerscreen
