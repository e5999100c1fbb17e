// TStatisticsOverlayText: the statistics overlay's text graphic.
#include "text/overlay_text.h"

namespace CV50 {

// Keeps one 512 by 512 text graphic for its whole life, so that SetText lays the markup out again
// only when it differs from the last.
TStatisticsOverlayText::TStatisticsOverlayText()
    : mGraphic(TTextGraphic::Create(str(), 512, 512, 0, str(), 16, TColor(1, 0, 0, 1)))
{
}

std::unique_ptr<TOverlayText> TStatisticsOverlayText::Create()
{
    return std::unique_ptr<TOverlayText>(new TStatisticsOverlayText());
}

void TStatisticsOverlayText::Draw(const str& markup)
{
    mGraphic->SetText(markup);
    mGraphic->Draw(TVec2(0, 0), 512, 1.0f, 1.0f, nullptr);
}

} // namespace CV50
