-- The name entry: a panel with the name field, which has the keyboard focus. OK (or Enter)
-- appears once the field holds a name; it makes a new player of that name and plays as them,
-- or, when renaming player gDialogTable.rename, gives them the name. A name another player has
-- is refused with a word. Cancel (or Escape) is there only when there is a player to go back
-- to. The name made is the dialog's value.
local kFont = "fonts/vagrounded.mvec"
local kBrown = { 0.35, 0.2, 0.09, 1 }
local kWhite = { 1, 1, 1, 1 }

local rename = gDialogTable.rename
local initial = gDialogTable.name or ""
local canCancel = gDialogTable.cancel

local function Graphics(colour)
    return { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down", "ui/button_" .. colour .. "_over",
             "ui/button_" .. colour .. "_disabled" }
end

MakeDialog {
    Bitmap { name = "panel", image = "chooseplayer/name_panel", x = 292, y = 150 },
    Text { name = "title", label = rename and "newplayer_rename_title" or "newplayer_title", x = 368, y = 156,
        w = 280, h = 56, flags = kVAlignCenter, font = { kFont, 32, kWhite } },
    Text { name = "prompt", label = "newplayer_prompt", x = 322, y = 232, w = 380, h = 60,
        font = { kFont, 24, kBrown } },
    Bitmap { name = "field", image = "ui/textedit", x = 352, y = 300 },
    -- Markup brackets never enter a name: the name is shown as a label elsewhere.
    TextEdit { name = "playername", label = initial, x = 366, y = 306, w = 292, h = 36, length = 14, ignore = "<>",
        clearinitial = rename ~= nil, enablewindow = "ok", flags = kVAlignCenter, font = { kFont, 28, kBrown } },
    Text { name = "taken", label = "newplayer_taken", x = 322, y = 360, w = 380, h = 40,
        font = { kFont, 22, { 0.76, 0.24, 0.15, 1 } } },
    Button { name = "ok", x = 412, y = 438, default = true, graphics = Graphics("red"),
        Text { name = "label", label = "newplayer_ok", x = 0, y = 12, w = 200, h = 44, font = { kFont, 28, kWhite } },
    },
    Button { name = "cancel", x = 412, y = 510, cancel = true, graphics = Graphics("mint"),
        Text { name = "label", label = "newplayer_cancel", x = 0, y = 12, w = 200, h = 44, font = { kFont, 28, kWhite } },
    },
}
SetWindowVisible("taken", false)
SetWindowVisible("ok", initial ~= "")
SetWindowVisible("cancel", canCancel == true)
SetFocus("playername")

while true do
    local message = WaitForMessage()
    if message and message.type == kButtonPress and message.name == "cancel" and canCancel then
        CloseWindow()
        return
    elseif message and message.type == kTextEditChanged then
        SetWindowVisible("taken", false)
    elseif message and message.type == kButtonPress and message.name == "ok" then
        local name = string.match(GetLabel("playername") or "", "^%s*(.-)%s*$")
        local unchanged = rename and string.lower(name) == string.lower(initial)
        if name ~= "" and IsNameInUse(name) and not unchanged then
            SetWindowVisible("taken", true)
        elseif name ~= "" then
            if rename then
                SetCurrentUser(rename)
                ChangeCurrentUserName(name)
            else
                CreateNewUser(name)
            end
            CloseWindow(name)
            return
        end
    end
end
