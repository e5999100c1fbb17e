-- The name entry: a panel with the name field, which has the keyboard focus. OK (or Enter)
-- appears once the field holds a name; it makes a new player of that name and plays as them,
-- or, when renaming player gDialogTable.rename, gives them the name. A name another player has
-- is refused with a word. Cancel (or Escape) is there only when there is a player to go back
-- to. The name made is the dialog's value. The first player is welcomed; a later one is a new
-- player. A full field says so, as the next character it refuses would otherwise vanish.
local kit = dofile("scripts/player_kit.lua")
local rename = gDialogTable.rename
local initial = gDialogTable.name or ""
local canCancel = gDialogTable.cancel
local kLongestName = 14

local function Title()
    if rename then
        return "newplayer_rename_title"
    end
    return GetNumUsers() == 0 and "newplayer_title" or "newplayer_new_title"
end

-- Characters, not bytes: a name may hold letters of any script (UTF-8 continuation bytes,
-- 128 to 191, do not start a character).
local function Length(text)
    local count = 0
    for i = 1, #text do
        local byte = string.byte(text, i)
        if byte < 128 or byte >= 192 then
            count = count + 1
        end
    end
    return count
end

MakeDialog {
    kit.Panel(Title()),
    Text { name = "prompt", label = "newplayer_prompt", x = 322, y = 232, w = 380, h = 60,
        font = { kit.font, 24, kit.brown } },
    Bitmap { name = "field", image = "ui/textedit", x = 352, y = 300 },
    -- Markup brackets never enter a name: the name is shown as a label elsewhere.
    TextEdit { name = "playername", label = initial, x = 366, y = 306, w = 292, h = 36, length = kLongestName,
        ignore = "<>",
        clearinitial = rename ~= nil, enablewindow = "ok", flags = kVAlignCenter, font = { kit.font, 28, kit.brown } },
    Text { name = "taken", label = "newplayer_taken", x = 322, y = 360, w = 380, h = 40,
        font = { kit.font, 22, { 0.76, 0.24, 0.15, 1 } } },
    Text { name = "full", label = "newplayer_full", x = 322, y = 360, w = 380, h = 40,
        font = { kit.font, 20, kit.brown } },
    kit.Button("red", "newplayer_ok", { name = "ok", x = 412, y = 438, default = true }),
    kit.Button("mint", "newplayer_cancel", { name = "cancel", x = 412, y = 510, cancel = true }),
}
SetWindowVisible("taken", false)
SetWindowVisible("full", Length(initial) >= kLongestName)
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
        SetWindowVisible("full", Length(GetLabel("playername") or "") >= kLongestName)
    elseif message and message.type == kButtonPress and message.name == "ok" then
        local name = string.match(GetLabel("playername") or "", "^%s*(.-)%s*$")
        local unchanged = rename and string.lower(name) == string.lower(initial)
        if name ~= "" and IsNameInUse(name) and not unchanged then
            SetWindowVisible("full", false)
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
