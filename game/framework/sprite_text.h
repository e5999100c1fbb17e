// TSpriteText: a sprite that draws a laid-out text into a box given in screen pixels, faded by
// the sprite's composed alpha. The box alone places the text: moving the sprite's matrix does
// not move it. Without a layout it draws as a plain sprite.
#pragma once
#include "render/sprite.h"
#include "text/text_graphic.h"

#include <memory>

class TSpriteText : public CV50::TSprite {
public:
    explicit TSpriteText(int layer) : CV50::TSprite(layer) {}
    static std::shared_ptr<TSpriteText> Create(int layer);

    // Forwards to the layout; nothing without one.
    void SetColor(const CV50::TColor& color);
    void Draw(const CV50::TDrawSpec& parent, int depth) override;

    // Set by the owner.
    std::unique_ptr<CV50::TTextGraphic> mText;
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};
