-- The choose-player screen: up to ten players on selectable slots in a panel over the pirate
-- ship. New opens the name entry, Rename and Delete act on the chosen player, OK plays as the
-- chosen player and Cancel (Escape) leaves things as they were. With no players yet it goes
-- straight to the name entry, and the player made there plays at once.
local kSlots = 10
local kFont = "fonts/vagrounded.mvec"
local kBrown = { 0.35, 0.2, 0.09, 1 }
local kWhite = { 1, 1, 1, 1 }

local function Graphics(colour)
    return { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down", "ui/button_" .. colour .. "_over",
             "ui/button_" .. colour .. "_disabled" }
end

local function ActionButton(t)
    t.graphics = Graphics(t.colour)
    t[#t + 1] = Text { name = "label", label = "chooseplayer_" .. t.name, x = 0, y = 12, w = 200, h = 44,
        font = { kFont, 28, kWhite } }
    return Button(t)
end

-- Slot i: the first five down the left column, the next five down the right.
local function Slot(i)
    local column = i < 5 and 0 or 1
    return Button { name = "button" .. i, type = kRadio, x = 162 + column * 360, y = 120 + (i - column * 5) * 62,
        graphics = { "chooseplayer/slot_off", "chooseplayer/slot_on", "chooseplayer/slot_over",
                     "chooseplayer/slot_overon" },
        Text { name = "label", label = "", x = 52, y = 4, w = 276, h = 40, flags = kVAlignCenter,
            font = { kFont, 26, kBrown } },
    }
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
    -- Without players the name entry is open over the list, and it cannot be left empty-handed.
    SetWindowVisible("new", count > 0 and count < kSlots)
    SetWindowVisible("rename", count > 0)
    SetWindowVisible("delete", count > 0)
    SetWindowVisible("ok", count > 0)
    SetWindowVisible("cancel", count > 0)
    UpdateWindow()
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
        Text { name = "title", label = "chooseplayer_title", x = 338, y = 46, w = 340, h = 56, flags = kVAlignCenter,
            font = { kFont, 32, kWhite } },
        Group(slots),
        ActionButton { name = "new", colour = "mint", x = 172, y = 450 },
        ActionButton { name = "rename", colour = "mustard", x = 412, y = 450 },
        ActionButton { name = "delete", colour = "red", x = 652, y = 450 },
        ActionButton { name = "cancel", colour = "mint", x = 292, y = 650, cancel = true },
        ActionButton { name = "ok", colour = "red", x = 532, y = 650, default = true },
    },
}

-- The name entry for a new player, or for renaming player `index`; the name made, or nil.
local function NameEntry(index)
    return DisplayDialog { "scripts/newplayer.lua", rename = index, name = index and GetSelectedPlayerName() or "",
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
            if DisplayDialog { "scripts/deleteplayer.lua", name = GetSelectedPlayerName() } then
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
