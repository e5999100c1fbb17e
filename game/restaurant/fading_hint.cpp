// TFadingHint: the display time and the fade of the heroine's hint.
#include "restaurant/fading_hint.h"

#include "framework/sprite_text.h"

// Takes a hint text through its stages: Show puts it at full alpha, Update runs down the display
// time and then lowers the alpha until the text hides. Show during a fade cancels the fade.
void TFadingHint::Show()
{
    text->GetDrawSpec().mAlpha = 1.0f;
    text->SetVisible(true);
    fading = false;
    display.Reset();
}

void TFadingHint::StartFading()
{
    if (text->IsVisible())
        fading = true;
}

void TFadingHint::Update(float dt)
{
    if (fading) {
        float& alpha = text->GetDrawSpec().mAlpha;
        alpha -= 2.0f * dt;
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            text->SetVisible(false);
            fading = false;
        }
    } else if (text->IsVisible()) {
        display.Advance(dt);
        if (display.Elapsed())
            fading = true;
    }
}
