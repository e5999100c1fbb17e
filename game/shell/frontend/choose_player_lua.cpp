// The choose-player window's Lua functions, globals of the window manager's script bound to the
// window being constructed.
#include "shell/frontend/choose_player.h"

#include "framework/script_state.h"

void TChoosePlayer::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    PublishMethod(L, this, "SetPlayerChoices", &TChoosePlayer::SetPlayerChoices);
    PublishMethod(L, this, "GetCurrentSelectedUser", &TChoosePlayer::GetCurrentSelectedUser);
    PublishMethod(L, this, "GetSelectedPlayerName", &TChoosePlayer::GetSelectedPlayerName);
    PublishMethod(L, this, "UserChanged", &TChoosePlayer::UserChanged);
    PublishMethod(L, this, "UpdateStartSelectedIndex", &TChoosePlayer::UpdateStartSelectedIndex);
}
