// TPSHighlight: the blinking highlight of a kitchen object: additive copies of its pictures
// whose alpha follows the "alpha" curve of "config/curves/fx_item_blink.xml". Switching it on
// restarts the curve, which starts again each time it completes. Supplies, cola taps and the
// dish-of-the-day counter use it when the level points at them.
#pragma once
#include "core/str.h"

#include <memory>
#include <vector>

class TBezierFunctionUnion;
namespace CV50 {
class TSprite;
} // namespace CV50

class TPSHighlight {
public:
    TPSHighlight();
    ~TPSHighlight();
    TPSHighlight(const TPSHighlight&) = delete;
    TPSHighlight& operator=(const TPSHighlight&) = delete;

    // Makes the copy hidden, additive at alpha 0.5, a child of the parent, driven by this
    // highlight.
    void AddCopy(CV50::TSprite& parent, const std::shared_ptr<CV50::TSprite>& copy);
    // Switching on while off restarts the curve; the copies are shown or hidden.
    void Switch(bool on);
    // While on: the curve moves on and gives the copies their alpha.
    void Update(float dt);
    bool IsOn() const { return mOn; }

private:
    std::unique_ptr<TBezierFunctionUnion> mCurve;
    std::vector<std::shared_ptr<CV50::TSprite>> mCopies;
    bool mOn = false;
};
