// TChoosePlayer: the player list sent to the dialog's script and the selection read back from
// its buttons.
#include "shell/frontend/choose_player.h"

#include "core/debug.h"
#include "core/str_format.h"
#include "script/lua_quote.h"
#include "shell/settings.h"
#include "ui/widgets/button.h"
#include "ui/window_manager.h"

#include <algorithm>

// Passes the player names to the dialog's Lua script and reads the choice back from the button
// states. PostChildrenInit sends the list first and then records the selected button as the start
// selection, against which UserChanged compares until UpdateStartSelectedIndex moves it.
CV50::TWindow* TChoosePlayerDynamicCreate()
{
    return new TChoosePlayer;
}

CV50::TClassId TChoosePlayer::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TChoosePlayerDynamicCreate);
}

TChoosePlayer::TChoosePlayer()
{
    PublishLua();
}

void TChoosePlayer::PostChildrenInit(CV50::TWindowStyle& style)
{
    CV50::TWindow::PostChildrenInit(style);
    SetPlayerChoices();
    // Read after SetPlayerChoices, since the script may switch a button on while it fills the
    // list.
    mStartSelection = GetCurrentSelectedUser();
}

void TChoosePlayer::SetPlayerChoices()
{
    TSettings* settings = TSettings::GetInstance();
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    if (!settings || !manager) {
        CV50::qnWriteDbg("ERROR: the player choices need the settings and the window manager");
        return;
    }
    const int users = settings->GetNumUsers();
    // A name is data: quoted, so that no apostrophe, backslash, line end or "]]" in it can end
    // the literal and run as code.
    CV50::str names("{");
    // Builds a Lua table such as {"Ann","Bob",}; Lua accepts the trailing comma. The script still
    // receives the full user count, which may exceed the names listed.
    for (int i = 0; i < std::min(users, kMaxShown); ++i)
        names += CV50::qnLuaQuote(settings->GetUserName(i)) + ",";
    names += "}";
    manager->DoLuaString(this, CV50::str::getFormatted("UpdatePlayerChoices( %d, %d, %s )",
                                                       settings->GetCurrentUser(), users, names));
}

int TChoosePlayer::GetCurrentSelectedUser()
{
    // A child that is missing or is not a button is skipped, so gaps in the numbering do no harm.
    for (int i = 0; i < kMaxShown; ++i) {
        auto* button = CV50::TWindow::GetCast<CV50::TButton>(GetChildWindow(CV50::str::getFormatted("button%d", i), -1));
        if (button && button->IsOn())
            return i;
    }
    return 0;
}

CV50::str TChoosePlayer::GetSelectedPlayerName()
{
    TSettings* settings = TSettings::GetInstance();
    // The button index serves directly as the user index, so with no button on this yields the
    // name of user 0.
    return settings ? settings->GetUserName(GetCurrentSelectedUser()) : CV50::str();
}

bool TChoosePlayer::UserChanged()
{
    return GetCurrentSelectedUser() != mStartSelection;
}

void TChoosePlayer::UpdateStartSelectedIndex()
{
    mStartSelection = GetCurrentSelectedUser();
}
