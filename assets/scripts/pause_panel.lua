-- The pause panel every game window opens on Escape or when the game loses the focus. Run by
-- the seven pause scripts, each giving the panel's name (the entry callbacks know a pause
-- panel on top by it). While it shows, the game is paused and the pause menu cannot open
-- again; "resume" (or Escape) ends both and closes the panel, which ends the DoModal that
-- opened it. A game window of a restaurant family ("PS") also offers the way to the map and to
-- the main menu through its game loop's functions ("PS_ToMap", "PS_ToMainMenu"), which leave the
-- level; resume is then the top of three smaller buttons.
return function(panelName, family)
    SetPauseMenuCanShow(false)
    SetGamePause(true)
    local function Resume()
        SetGamePause(false)
        SetPauseMenuCanShow(true)
    end
    local white = { 1, 1, 1, 1 }
    local function Exit(name, label, y, colour, leave)
        return Button { name = name, x = 427, y = y, scale = 0.85, close = true, command = function()
                Resume()
                _G[family .. leave]()
            end,
            graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down", "ui/button_" .. colour .. "_over" },
            Text { name = name .. "_label", label = label,
                x = 0, y = 12, w = 200, h = 44, font = { "fonts/vagrounded.mvec", 30, white } },
        }
    end
    local dialog = {
        name = panelName,
        Bitmap { name = "panel", image = "ui/panel", x = 312, y = 234 },
        Text { name = "title", label = "pause_title",
            x = 312, y = 270, w = 400, h = 50, font = { "fonts/vagrounded.mvec", 36, white } },
        Button { name = "resume", x = family and 427 or 412, y = family and 318 or 380, scale = family and 0.85 or 1,
            close = true, cancel = true, command = Resume,
            graphics = { "ui/button_red_up", "ui/button_red_down", "ui/button_red_over" },
            Text { name = "resume_label", label = "pause_resume",
                x = 0, y = 12, w = 200, h = 44, font = { "fonts/vagrounded.mvec", 30, white } },
        },
    }
    if family then
        table.insert(dialog, Exit("map", "pause_map", 386, "mustard", "_ToMap"))
        table.insert(dialog, Exit("menu", "pause_menu", 454, "mint", "_ToMainMenu"))
    end
    MakeDialog(dialog)
end
