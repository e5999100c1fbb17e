// TChoosePlayer: the window of the choose-player dialog ("ChoosePlayerWindow"). It hands the
// player names to the dialog's script, whose Lua function UpdatePlayerChoices shows them on up
// to ten selectable buttons "button0".."button9", and tells the script which button is
// selected and whether the selection has changed since the dialog opened or last took it in.
#pragma once
#include "core/str.h"
#include "script/lua_bind.h"
#include "ui/window.h"

class TChoosePlayer : public CV50::TWindow, public CV50::TLuaBindable {
public:
    // The dialog shows at most this many players.
    static constexpr int kMaxShown = 10;

    // Publishes the dialog's Lua functions, bound to this window (a later one rebinds them;
    // after the window is gone they answer nil).
    TChoosePlayer();

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TChoosePlayer"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    // Once the buttons exist: the names go to the script and the selection it makes is the
    // start selection.
    void PostChildrenInit(CV50::TWindowStyle& style) override;

    // ---- published to Lua ----
    // Runs UpdatePlayerChoices(current user or -1, number of users, { the first ten names }).
    void SetPlayerChoices();
    // The first switched-on button's index; 0 when none is on.
    int GetCurrentSelectedUser();
    CV50::str GetSelectedPlayerName();
    bool UserChanged();
    void UpdateStartSelectedIndex();

private:
    // In choose_player_lua.cpp.
    void PublishLua();

    int mStartSelection = 0;
};

CV50::TWindow* TChoosePlayerDynamicCreate();
