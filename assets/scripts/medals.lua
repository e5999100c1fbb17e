-- The medals screen: the player's 35 medals in the trophy cabinet, earned ones shining and the
-- others greyed, a newly earned one glowing in. Pointing at a trophy shows what it is awarded
-- for in the information panel; "back" (or Escape) returns to the menu.
local kTrophies = "config/medals/trophies.xml"

-- Refreshes the line under the cabinet, which tells of medals not yet sent to the hiscore
-- server; the medals window asks for it once its trophies exist.
function UpdateSubmit()
    local waiting = NumMedalsToSubmit()
    if waiting > 0 then
        SetLabel("medal_hint", GetString("medals_to_submit", waiting))
    else
        SetLabel("medal_hint", GetString("medals_hint"))
    end
end

local function Trophy(n)
    local name = string.format("trophy%02d", n)
    return TrophyObject { name = name, x = 0, y = 0, w = 1, h = 1,
        config = kTrophies, section = name, rollover = "pnl_medal_info" }
end

-- The cabinet first, the trophies on it, then what lies over them.
local cabinet = {
    name = "medals", x = 0, y = 0, w = 1024, h = 768,
    Bitmap { name = "background", image = "medals/background", x = 0, y = 0 },
    -- On the cabinet's ribbon; the box is the ribbon's flat part.
    Text { name = "title", label = "medals_title", x = 356, y = 12, w = 312, h = 56,
        font = { "fonts/vagrounded.mvec", 44, { 1, 1, 1, 1 } } },
}
for n = 1, 35 do
    table.insert(cabinet, Trophy(n))
end
for _, window in ipairs {
    Window { name = "pnl_medal_info", x = 0, y = 0, w = 460, h = 124,
        Bitmap { name = "panel_picture", image = "medals/info_panel", x = 0, y = 0 },
        Text { name = "medal_info", label = "", x = 24, y = 18, w = 412, h = 82,
            font = { "fonts/vagrounded.mvec", 22, { 0.35, 0.2, 0.09, 1 } } },
    },
    Text { name = "medal_hint", label = "", x = 212, y = 710, w = 600, h = 40,
        font = { "fonts/vagrounded.mvec", 26, { 1, 0.96, 0.84, 1 } } },
    Button { name = "back", x = 10, y = 690, scale = 0.8, close = true, cancel = true,
        graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over",
                     "ui/button_mint_disabled" },
        Text { name = "label", label = "back", x = 0, y = 9, w = 160, h = 36,
            font = { "fonts/vagrounded.mvec", 26, { 1, 1, 1, 1 } } },
    },
} do
    table.insert(cabinet, window)
end

MakeDialog { MedalsWindow(cabinet) }
-- The panel shows only while the pointer is over a trophy.
SetWindowVisible("pnl_medal_info", false)
