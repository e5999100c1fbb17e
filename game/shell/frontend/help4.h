// THelp4: the fourth help page's window ("FHPanelHelp4"), which shows the nine kinds of
// customers standing happy, each with its colour mask tinted in the colour that marks the
// kind in the game and kept on its body's frame. Positions come from the style's
// "customer<k>x" and "customer<k>y" (the figures' feet). Main thread only.
#pragma once
#include "core/color.h"
#include "ui/window.h"

#include <array>
#include <memory>

namespace CV50 {
class TAnimatedSprite;
}
class TSynchroAnimatedSprite;

class THelp4 : public CV50::TWindow {
public:
    static constexpr int kCustomers = 9;
    // The colour of customer kind k at index k - 1.
    static const std::array<CV50::TColor, kCustomers> mColors;

    THelp4();
    ~THelp4() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "THelp4"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TWindow::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void PostDraw() override;
    bool OnTaskAnimate() override;

    // Customer kind k (1 to 9); null before PostChildrenInit.
    CV50::TAnimatedSprite* GetBody(int kind) const;
    TSynchroAnimatedSprite* GetMask(int kind) const;

private:
    std::array<std::shared_ptr<CV50::TAnimatedSprite>, kCustomers> mBodies;
    std::array<std::shared_ptr<TSynchroAnimatedSprite>, kCustomers> mMasks;
};

CV50::TWindow* THelp4DynamicCreate();
