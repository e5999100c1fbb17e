-- The pause panel every game window opens on Escape or when the game loses the focus. Run by
-- the seven pause scripts, each giving the panel's name (the entry callbacks know a pause
-- panel on top by it). While it shows, the game is paused and the pause menu cannot open
-- again; "resume" (or Escape) ends both and closes the panel, which ends the DoModal that
-- opened it. The game window of a restaurant family ("PS", "LR") also offers the ways to the map
-- and to the main menu through its game loop's functions ("<family>_ToMap",
-- "<family>_ToMainMenu"), which leave the level: the game runs on for the level's fade-out, but
-- the pause menu stays shut until the next level's start panel has gone. Resume is then the
-- top of three smaller buttons.
return function(panelName, family)
    SetPauseMenuCanShow(false)
    SetGamePause(true)
    local white = { 1, 1, 1, 1 }
    local scale = family and 0.85 or 1
    -- A button centred on the panel, its label scaled with it (sizes and places are cut to
    -- whole pixels; the half rounds the font's size).
    local function PanelButton(name, label, y, colour, command)
        return Button { name = name, x = 512 - 100 * scale, y = y, scale = scale, close = true,
            cancel = name == "resume", command = command,
            graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down", "ui/button_" .. colour .. "_over" },
            Text { name = name .. "_label", label = label, x = 0, y = 12 * scale, w = 200 * scale, h = 44 * scale,
                font = { "fonts/vagrounded.mvec", 30 * scale + 0.5, white } },
        }
    end
    local function Leave(way)
        return function()
            SetGamePause(false)
            _G[family .. way]()
        end
    end
    local dialog = {
        name = panelName,
        Bitmap { name = "panel", image = "ui/panel", x = 312, y = 234 },
        Text { name = "title", label = "pause_title",
            x = 312, y = family and 262 or 270, w = 400, h = 50, font = { "fonts/vagrounded.mvec", 36, white } },
        PanelButton("resume", "pause_resume", family and 312 or 380, "red", function()
            SetGamePause(false)
            SetPauseMenuCanShow(true)
        end),
    }
    if family then
        table.insert(dialog, PanelButton("map", "pause_map", 372, "mustard", Leave("_ToMap")))
        table.insert(dialog, PanelButton("menu", "pause_menu", 432, "mint", Leave("_ToMainMenu")))
    end
    MakeDialog(dialog)
end
