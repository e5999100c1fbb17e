-- What the restaurants' screens share, the pirate ship's ("PS") and those of worlds 2 to 6
-- ("LR"): the start, win and fail panels over a level and the status bar at its foot. A
-- family's window types are "<family>_PanelStart" ..., its children "<family in lower
-- case>_panel" ... and its Lua functions "<family>_HideStartPanel" ... While one of the panels
-- is up the pause menu stays shut (Escape does nothing); the start panel opens it again as the
-- level begins to run.
local font = "fonts/vagrounded.mvec"
local cream = { 1, 0.957, 0.839, 1 }
local brown = { 0.29, 0.16, 0.06, 1 }
local white = { 1, 1, 1, 1 }
local kit = {}

local function Names(family)
    return string.lower(family) .. "_"
end

-- A button of the panel body, its top left corner at (x, y), its label scaled with it; the
-- panels' main button stands in the middle of the body's foot.
local function PanelButton(name, colour, label, command, x, y, scale)
    scale = scale or 1
    return Button { name = name, x = x or 150, y = y or 310, scale = scale, sound = "audio/sfx/menu/click_button.ogg",
        command = command,
        graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down", "ui/button_" .. colour .. "_over" },
        -- Sizes and places are cut to whole pixels; the half rounds the font's size.
        Text { name = "label", label = label, x = 0, y = 12 * scale, w = 200 * scale, h = 44 * scale,
            font = { font, 30 * scale + 0.5, white } },
    }
end

-- The panel over the level, with the pause menu shut while it shows.
local function PanelDialog(panel)
    SetPauseMenuCanShow(false)
    MakeDialog { panel }
end

-- The panel body "<p>panel" with its title and the level's text (beside the heroine's wink on
-- the start panel) in a box of the width and height given.
local function Panel(p, title, titleColour, textX, textW, textH, size, extra)
    local body = { name = p .. "panel", x = 262, y = -500, w = 500, h = 400,
        Bitmap { name = p .. "panel_back", image = "ui/surfaces/panel_level", x = 0, y = 0 },
        Text { name = p .. "title", label = title, x = 40, y = 40, w = 420, h = 44, font = { font, 32, titleColour } },
        Text { name = "main_text_shadow", x = textX + 1, y = 101, w = textW, h = textH, font = { font, size, white } },
        Text { name = "main_text", x = textX, y = 100, w = textW, h = textH, font = { font, size, brown } },
    }
    for _, child in ipairs(extra) do
        table.insert(body, child)
    end
    return Window(body)
end

local function Curves(style)
    style.enter_curve = "config/curves/lr_panel_enter.xml"
    style.exit_curve = "config/curves/lr_panel_exit.xml"
    style.lamps_x = "512"
    style.lamps_y = "196"
    return style
end

-- Before play: Start flies the panel out, and the game runs once it has gone.
function kit.Start(family)
    local p = Names(family)
    PanelDialog(_G[family .. "_PanelStart"](Curves { name = p .. "panelstart", x = 0, y = 0, w = 1024, h = 768,
        wink_x = "352", wink_y = "340",
        Panel(p, "start_title", { 0.91, 0.33, 0.23, 1 }, 190, 270, 190, 22, {
            Bitmap { name = p .. "start_dis", image = "ui/button_red_disabled", x = 150, y = 310 },
            PanelButton(p .. "start", "red", "start_button", function() _G[family .. "_HideStartPanel"]() end),
        }),
    }))
end

-- After a won level: Next flies the panel out, and the game goes on to what follows the level.
function kit.Win(family)
    local p = Names(family)
    PanelDialog(_G[family .. "_PanelWin"](Curves { name = p .. "panelwin", x = 0, y = 0, w = 1024, h = 768,
        Panel(p, "win_title", { 0.36, 0.76, 0.64, 1 }, 60, 380, 190, 24, {
            PanelButton(p .. "next", "mint", "win_button", function() _G[family .. "_HideWinPanel"]() end),
        }),
    }))
end

-- After a lost level: Try again under the text, and below it the ways out of the level, Map
-- and Menu. Each flies the panel out; then the level starts again, or the game loop leaves it
-- for the map or the main menu.
function kit.Fail(family)
    local p = Names(family)
    local function Leave(way)
        return function() _G[family .. "_HideFailPanel"](way) end
    end
    PanelDialog(_G[family .. "_PanelFail"](Curves { name = p .. "panelfail", x = 0, y = 0, w = 1024, h = 768,
        Panel(p, "fail_title", { 0.91, 0.33, 0.23, 1 }, 60, 380, 90, 24, {
            PanelButton(p .. "tryagain", "red", "fail_button", Leave(), 150, 200),
            PanelButton(p .. "tomap", "mustard", "pause_map", Leave("ToMap"), 70, 292, 0.85),
            PanelButton(p .. "tomenu", "mint", "pause_menu", Leave("ToMainMenu"), 260, 292, 0.85),
        }),
    }))
end

-- The status bar: the level, the score, the score to reach, the progress bar, the lamps, the
-- time dial, the open sign and the pause button, which opens the family's pause script.
function kit.Status(family, pauseScript)
    local p = Names(family)
    return _G[family .. "_PanelStatus"] { name = p .. "panelstatus", x = 0, y = 768, w = 1024, h = 96,
        start_pos_x = 0, start_pos_y = 768, end_pos_x = 0, end_pos_y = 672, move_speed = 384,
        timer_pos_x = 974, timer_pos_y = 48, lamps_pos_x = 590, lamps_pos_y = 18,
        progress_pos_x = 440, progress_pos_y = 36,
        Bitmap { name = p .. "status_back", image = "ui/surfaces/status_panel", x = 0, y = 0 },
        Text { name = p .. "level_shade", x = 22, y = 30, w = 170, h = 40, font = { font, 26, brown } },
        Text { name = p .. "level", x = 20, y = 28, w = 170, h = 40, font = { font, 26, cream } },
        Text { name = p .. "score", x = 200, y = 14, w = 220, h = 36, font = { font, 26, cream } },
        Text { name = p .. "goal_expert", x = 200, y = 52, w = 220, h = 30, font = { font, 20, cream } },
        Text { name = p .. "open", label = "status_open", x = 750, y = 30, w = 110, h = 36, font = { font, 24, cream } },
        Text { name = p .. "closed", label = "status_closed", x = 750, y = 30, w = 110, h = 36, font = { font, 24, cream } },
        Bitmap { name = p .. "underpause", image = "ui/surfaces/pause_shade", x = 868, y = 20 },
        Button { name = p .. "pause", x = 868, y = 20, sound = "audio/sfx/menu/click_button.ogg",
            command = function() DoModal(pauseScript) end,
            graphics = { "ui/surfaces/pause_up", "ui/surfaces/pause_down", "ui/surfaces/pause_over" } },
    }
end

return kit
