// TStatisticsOverlayText: the renderer's statistics overlay text, red mark-up in the default
// font drawn at the screen's top left.
#pragma once
#include "render/renderer.h"
#include "text/text_graphic.h"

namespace CV50 {

class TStatisticsOverlayText : public TOverlayText {
public:
    static std::unique_ptr<TOverlayText> Create();
    void Draw(const str& markup) override;

private:
    TStatisticsOverlayText();
    std::unique_ptr<TTextGraphic> mGraphic;
};

} // namespace CV50
