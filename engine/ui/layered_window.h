// TLayeredWindow: a window whose children are grouped into a fixed number of layers, of which one
// is shown at a time (a button's state pictures, a script's pages).
#pragma once
#include "ui/window.h"

#include <cstdint>
#include <vector>

namespace CV50 {

class TLayeredWindow : public TWindow {
public:
    // Shows every layer's windows of layer 0 and adopts new windows into all layers.
    static constexpr int32_t kAllLayers = -1;

    explicit TLayeredWindow(unsigned layerCount);

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TLayeredWindow"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    // The child joins the current layer (every layer while the current one is kAllLayers).
    bool AdoptChild(TWindow* child, bool callOnNewParent = true) override;
    // The child leaves every layer.
    void OrphanChild(TWindow* child) override;

    // Shows exactly the direct children of that layer (of layer 0 for kAllLayers).
    void SetCurrentLayer(int32_t layer);
    int32_t GetCurrentLayer() const { return mCurrentLayer; }

private:
    int32_t mCurrentLayer = 0;
    // The windows of each layer, most recently added first; a window may be in several.
    std::vector<TQnLinkList<TWindow*>> mLayers;
};

} // namespace CV50
