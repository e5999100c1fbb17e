-- The panel after a won restaurant level: its text and the lamps; Next flies it out, and the
-- game goes on to what follows the level.
local font = "fonts/vagrounded.mvec"
local brown = { 0.29, 0.16, 0.06, 1 }

MakeDialog {
    LR_PanelWin { name = "lr_panelwin", x = 0, y = 0, w = 1024, h = 768,
        enter_curve = "config/curves/lr_panel_enter.xml", exit_curve = "config/curves/lr_panel_exit.xml",
        lamps_x = "512", lamps_y = "196",
        Window { name = "lr_panel", x = 262, y = -500, w = 500, h = 400,
            Bitmap { name = "lr_panel_back", image = "ui/surfaces/panel_level", x = 0, y = 0 },
            Text { name = "lr_title", label = "win_title", x = 40, y = 40, w = 420, h = 44,
                font = { font, 32, { 0.36, 0.76, 0.64, 1 } } },
            Text { name = "main_text_shadow", x = 61, y = 101, w = 380, h = 190,
                font = { font, 24, { 1, 1, 1, 1 } } },
            Text { name = "main_text", x = 60, y = 100, w = 380, h = 190, font = { font, 24, brown } },
            Button { name = "lr_next", x = 150, y = 310, sound = "audio/sfx/menu/click_button.ogg",
                command = function() LR_HideWinPanel() end,
                graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over" },
                Text { name = "label", label = "win_button", x = 0, y = 12, w = 200, h = 44,
                    font = { font, 30, { 1, 1, 1, 1 } } },
            },
        },
    },
}
