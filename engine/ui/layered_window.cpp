// The layered window: children grouped into layers, one layer shown at a time.
#include "ui/layered_window.h"

#include "ui/window_manager.h"

namespace CV50 {

TClassId TLayeredWindow::ClassId()
{
    return reinterpret_cast<TClassId>(&TLayeredWindow::ClassId);
}

TLayeredWindow::TLayeredWindow(unsigned layerCount) : mLayers(layerCount) {}

bool TLayeredWindow::AdoptChild(TWindow* child, bool callOnNewParent)
{
    if (!TWindow::AdoptChild(child, callOnNewParent))
        return false;
    if (mCurrentLayer == kAllLayers) {
        for (auto& layer : mLayers)
            layer.push_front(child);
    } else if (mCurrentLayer >= 0 && static_cast<size_t>(mCurrentLayer) < mLayers.size()) {
        mLayers[static_cast<size_t>(mCurrentLayer)].push_front(child);
    }
    return true;
}

void TLayeredWindow::OrphanChild(TWindow* child)
{
    TWindow::OrphanChild(child);
    // A window adopted twice into one layer is listed twice; every entry goes.
    for (auto& layer : mLayers) {
        for (auto it = layer.begin(); it != layer.end();) {
            auto at = it++;
            if (*at == child)
                layer.erase(at);
        }
    }
}

void TLayeredWindow::SetCurrentLayer(int32_t layer)
{
    if (layer == mCurrentLayer)
        return;
    // Numbers outside the layers select none: every child is hidden.
    mCurrentLayer = layer;
    TWindowClearFlags hide(~kWindowVisible, false);
    ForEachChild(hide);
    const int32_t shown = layer == kAllLayers ? 0 : layer;
    if (shown >= 0 && static_cast<size_t>(shown) < mLayers.size()) {
        auto& windows = mLayers[static_cast<size_t>(shown)];
        for (auto it = windows.begin(), end = windows.end(); it != end; ++it)
            (*it)->AddFlags(kWindowVisible);
    }
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
}

} // namespace CV50
