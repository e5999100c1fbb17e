// TSHPanelBuy: the curves run on the panel timer; the panel's centre follows "x_coord" and
// "y_coord".
#include "shop/panel_buy.h"

#include "framework/bezier_function_union.h"
#include "framework/resource_manager.h"
#include "framework/script_state.h"
#include "framework/utils.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <lua.hpp>

using CV50::str;

// Makes an empty panel. The function's address doubles as the class id that ClassId returns, so
// each window class needs a creator of its own.
CV50::TWindow* TSHPanelBuyDynamicCreate()
{
    return new TSHPanelBuy;
}

CV50::TClassId TSHPanelBuy::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TSHPanelBuyDynamicCreate);
}

TSHPanelBuy::TSHPanelBuy()
{
    // Without a script state nothing is published, and Hide can then be called from C++ only.
    if (lua_State* L = GameScriptState())
        PublishMethod(L, this, "HideBuyPanel", &TSHPanelBuy::Hide);
}

TSHPanelBuy::~TSHPanelBuy()
{
    // The published function is bound to this panel, so it has to leave Lua before the panel goes;
    // a later call would reach a deleted object.
    if (lua_State* L = GameScriptState()) {
        CV50::lua_unsetglobalof(L, "HideBuyPanel", *this);
    }
}

void TSHPanelBuy::Init(CV50::TWindowStyle& style)
{
    CV50::TWindow::Init(style);
    if (CV50::TModalWindow* modal = FindParentModal())
        modal->SetDefaultFocus(this);
    // The panel owns both curve unions from here on. Nothing moves yet: PostChildrenInit starts
    // the enter curve.
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        mEnter.reset(resources->GetBezierUnion(style.GetString(str("enter_curve"), str())));
        mExit.reset(resources->GetBezierUnion(style.GetString(str("exit_curve"), str())));
    }
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
}

void TSHPanelBuy::PostChildrenInit(CV50::TWindowStyle& style)
{
    // With no enter curve nothing runs, so IsStill holds at once and the child "panel" is not
    // moved.
    mRunning = mEnter.get();
    if (mRunning)
        mRunning->Start(false);
    CV50::TWindow::PostChildrenInit(style);
}

void TSHPanelBuy::Hide()
{
    // Drops the enter curve even if it is still running. OnTaskAnimate recognises the exit by
    // comparing this pointer with mExit.
    mRunning = mExit.get();
    if (mRunning)
        mRunning->Start(false);
}

bool TSHPanelBuy::OnTaskAnimate()
{
    TUtils* utils = TUtils::GetInstance();
    if (utils)
        utils->UpdateTimers();
    // The timers are updated first, so this tick is the current one. Without TUtils the step is 0
    // and the curve stands still.
    const float dt = utils ? utils->GetTimer(TUtils::kPanelTimer).GetTickTime() : 0.0f;
    if (mRunning) {
        mRunning->Advance(dt);
        const float x = mRunning->getValue(str("x_coord"), 0.0f);
        const float y = mRunning->getValue(str("y_coord"), 0.0f);
        if (CV50::TWindow* panel = GetChildWindow(str("panel"), -1)) {
            const CV50::TRect rect = panel->GetRect();
            // The curve gives the centre while the window is placed by its corner: x 400 with a
            // panel 300 wide puts the left edge at 250.
            panel->SetWindowPos(int(x) - (rect.right - rect.left) / 2, int(y) - (rect.bottom - rect.top) / 2);
        }
        if (mRunning->IsComplete()) {
            // Must be read before mRunning is cleared, as it tells the exit from the enter curve.
            // Only the end of the exit closes the dialog.
            const bool leaving = mRunning == mExit.get();
            mRunning = nullptr;
            if (leaving)
                RunScreenLua(str("CloseWindow()"));
        }
    }
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->InvalidateScreen();
    return true;
}
