-- The pause panel every game window opens on Escape or when the game loses the focus. Run by
-- the seven pause scripts, each giving the panel's name (the entry callbacks know a pause
-- panel on top by it). While it shows, the game is paused and the pause menu cannot open
-- again; "resume" (or Escape) ends both and closes the panel, which ends the DoModal that
-- opened it.
return function(panelName)
    SetPauseMenuCanShow(false)
    SetGamePause(true)
    local function Resume()
        SetGamePause(false)
        SetPauseMenuCanShow(true)
    end
    MakeDialog {
        name = panelName,
        Bitmap { name = "panel", image = "ui/panel", x = 312, y = 234 },
        Text { name = "title", label = "pause_title",
            x = 312, y = 270, w = 400, h = 50, font = { "fonts/vagrounded.mvec", 36, { 1, 1, 1, 1 } } },
        Button { name = "resume", x = 412, y = 380, close = true, cancel = true, command = Resume,
            graphics = { "ui/button_red_up", "ui/button_red_down", "ui/button_red_over" },
            Text { name = "resume_label", label = "pause_resume",
                x = 0, y = 12, w = 200, h = 44, font = { "fonts/vagrounded.mvec", 30, { 1, 1, 1, 1 } } },
        },
    }
end
