-- What the restaurants' screens share, the pirate ship's ("PS") and those of worlds 2 to 6
-- ("LR"): the start, win and fail panels over a level and the status bar at its foot. A
-- family's window types are "<family>_PanelStart" ..., its children "<family in lower
-- case>_panel" ... and its Lua functions "<family>_HideStartPanel" ...
local font = "fonts/vagrounded.mvec"
local cream = { 1, 0.957, 0.839, 1 }
local brown = { 0.29, 0.16, 0.06, 1 }
local white = { 1, 1, 1, 1 }
local kit = {}

local function Names(family)
    return string.lower(family) .. "_"
end

local function PanelButton(name, colour, label, command)
    return Button { name = name, x = 150, y = 310, sound = "audio/sfx/menu/click_button.ogg", command = command,
        graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down", "ui/button_" .. colour .. "_over" },
        Text { name = "label", label = label, x = 0, y = 12, w = 200, h = 44, font = { font, 30, white } },
    }
end

-- The panel body "<p>panel" with its title and the level's text (beside the heroine's wink on
-- the start panel).
local function Panel(p, title, titleColour, textX, textW, size, extra)
    local body = { name = p .. "panel", x = 262, y = -500, w = 500, h = 400,
        Bitmap { name = p .. "panel_back", image = "ui/surfaces/panel_level", x = 0, y = 0 },
        Text { name = p .. "title", label = title, x = 40, y = 40, w = 420, h = 44, font = { font, 32, titleColour } },
        Text { name = "main_text_shadow", x = textX + 1, y = 101, w = textW, h = 190, font = { font, size, white } },
        Text { name = "main_text", x = textX, y = 100, w = textW, h = 190, font = { font, size, brown } },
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
    MakeDialog { _G[family .. "_PanelStart"](Curves { name = p .. "panelstart", x = 0, y = 0, w = 1024, h = 768,
        wink_x = "352", wink_y = "340",
        Panel(p, "start_title", { 0.91, 0.33, 0.23, 1 }, 190, 270, 22, {
            Bitmap { name = p .. "start_dis", image = "ui/button_red_disabled", x = 150, y = 310 },
            PanelButton(p .. "start", "red", "start_button", function() _G[family .. "_HideStartPanel"]() end),
        }),
    }) }
end

-- After a won level: Next flies the panel out, and the game goes on to what follows the level.
function kit.Win(family)
    local p = Names(family)
    MakeDialog { _G[family .. "_PanelWin"](Curves { name = p .. "panelwin", x = 0, y = 0, w = 1024, h = 768,
        Panel(p, "win_title", { 0.36, 0.76, 0.64, 1 }, 60, 380, 24, {
            PanelButton(p .. "next", "mint", "win_button", function() _G[family .. "_HideWinPanel"]() end),
        }),
    }) }
end

-- After a lost level: Try again flies the panel out, and the level starts again.
function kit.Fail(family)
    local p = Names(family)
    MakeDialog { _G[family .. "_PanelFail"](Curves { name = p .. "panelfail", x = 0, y = 0, w = 1024, h = 768,
        Panel(p, "fail_title", { 0.91, 0.33, 0.23, 1 }, 60, 380, 24, {
            PanelButton(p .. "tryagain", "red", "fail_button", function() _G[family .. "_HideFailPanel"]() end),
        }),
    }) }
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
