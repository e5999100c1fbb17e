-- The choose-player screen: up to ten players on selectable slots in a panel over the pirate
-- ship. New opens the name entry, Rename and Delete act on the chosen player, OK plays as the
-- chosen player and Cancel (Escape) leaves things as they were. With no players yet it goes
-- straight to the name entry, and the player made there plays at once.
local kit = dofile("scripts/player_kit.lua")
local kSlots = 10

local function ActionButton(colour, t)
    return kit.Button(colour, "chooseplayer_" .. t.name, t)
end

-- Slot i: the first five down the left column, the next five down the right.
local function Slot(i)
    local column = i < 5 and 0 or 1
    return Button { name = "button" .. i, type = kRadio, x = 162 + column * 360, y = 120 + (i - column * 5) * 62,
        graphics = { "chooseplayer/slot_off", "chooseplayer/slot_on", "chooseplayer/slot_over",
                     "chooseplayer/slot_overon" },
        Text { name = "label", label = "", x = 52, y = 4, w = 276, h = 40, flags = kVAlignCenter,
            font = { kit.font, 26, kit.brown } },
    }
end

-- The buttons under the list for `count` players. Without players the name entry is open over
-- the list, and it cannot be left empty-handed.
local function ShowActions(count)
    SetWindowVisible("new", count > 0 and count < kSlots)
    SetWindowVisible("rename", count > 0)
    SetWindowVisible("delete", count > 0)
    SetWindowVisible("ok", count > 0)
    SetWindowVisible("cancel", count > 0)
    UpdateWindow()
end

-- Called by the window with the current player (-1 for none), the number of players and the
-- names of the first ten: one slot per name, the current player's switched on.
function UpdatePlayerChoices(current, count, names)
    for i = 0, kSlots - 1 do
        local slot = "button" .. i
        SetLabel(slot, names[i + 1] or "")
        SetWindowVisible(slot, names[i + 1] ~= nil)
        SetButtonToggleState(slot, i == current)
    end
    ShowActions(count)
end

-- A dialog over the list (the name entry, the question before a delete), with the list's own
-- buttons put away meanwhile: only the dialog's buttons are there to press. Its value.
local function OverTheList(dialog)
    ShowActions(0)
    local value = DisplayDialog(dialog)
    ShowActions(GetNumUsers())
    return value
end

local slots = { BeginGroup() }
for i = 0, kSlots - 1 do
    slots[#slots + 1] = Slot(i)
end

MakeDialog {
    ChoosePlayerWindow {
        name = "chooseplayer", x = 0, y = 0, w = 1024, h = 768,
        Bitmap { name = "background", image = "pirate_ship/background", x = 0, y = 0 },
        Bitmap { name = "panel", image = "chooseplayer/panel", x = 92, y = 40 },
        Text { name = "title", label = "chooseplayer_title", x = 346, y = 46, w = 324, h = 56, flags = kVAlignCenter,
            font = { kit.font, 32, kit.white } },
        Group(slots),
        ActionButton("mint", { name = "new", x = 172, y = 450 }),
        ActionButton("mustard", { name = "rename", x = 412, y = 450 }),
        ActionButton("red", { name = "delete", x = 652, y = 450 }),
        ActionButton("mint", { name = "cancel", x = 292, y = 650, cancel = true }),
        ActionButton("red", { name = "ok", x = 532, y = 650, default = true }),
    },
}

-- The name entry for a new player, or for renaming player `index`; the name made, or nil.
local function NameEntry(index)
    return OverTheList { "scripts/newplayer.lua", rename = index, name = index and GetSelectedPlayerName() or "",
        cancel = index ~= nil or GetNumUsers() > 0 }
end

-- The list again after the players changed; the settings' current player is the selection.
local function Refresh()
    SetPlayerChoices()
    UpdateStartSelectedIndex()
end

if GetNumUsers() == 0 and NameEntry(nil) then
    CloseWindow(true)
    return
end

while true do
    local message = WaitForMessage()
    if message and message.type == kButtonPress then
        local pressed = message.name
        if pressed == "ok" and GetNumUsers() > 0 then
            if UserChanged() then
                SetCurrentUser(GetCurrentSelectedUser())
            end
            CloseWindow(true)
            return
        elseif pressed == "cancel" and GetNumUsers() > 0 then
            CloseWindow(false)
            return
        elseif pressed == "new" and GetNumUsers() < kSlots then
            NameEntry(nil)
            Refresh()
        elseif pressed == "rename" and GetNumUsers() > 0 then
            if NameEntry(GetCurrentSelectedUser()) then
                Refresh()
            end
        elseif pressed == "delete" and GetNumUsers() > 0 then
            if OverTheList { "scripts/deleteplayer.lua", name = GetSelectedPlayerName() } then
                DeleteUser(GetCurrentSelectedUser())
                Refresh()
                if GetNumUsers() == 0 then
                    NameEntry(nil)
                    Refresh()
                end
            end
        end
    end
end
