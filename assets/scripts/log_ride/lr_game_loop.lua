-- The restaurant of worlds 2 to 6: the game-loop window plays the current level under the
-- status bar, which slides up from the foot of the screen with the level, the score, the
-- score to reach, the progress bar, the lamps, the time dial, the open sign and the pause
-- button. The start, win and fail panels open over it as the level begins and ends; the
-- tutorial's hint panel shows the running step's text, its skip-step button and its arrow.
local font = "fonts/vagrounded.mvec"
local cream = { 1, 0.957, 0.839, 1 }
local brown = { 0.29, 0.16, 0.06, 1 }

MakeDialog {
    LR_GameLoop { name = "lr_gameloop", x = 0, y = 0, w = 1024, h = 768,
        LR_PanelStatus { name = "lr_panelstatus", x = 0, y = 768, w = 1024, h = 96,
            start_pos_x = 0, start_pos_y = 768, end_pos_x = 0, end_pos_y = 672, move_speed = 384,
            timer_pos_x = 974, timer_pos_y = 48, lamps_pos_x = 590, lamps_pos_y = 18,
            progress_pos_x = 440, progress_pos_y = 36,
            Bitmap { name = "lr_status_back", image = "ui/surfaces/status_panel", x = 0, y = 0 },
            Text { name = "lr_level_shade", x = 22, y = 30, w = 170, h = 40, font = { font, 26, brown } },
            Text { name = "lr_level", x = 20, y = 28, w = 170, h = 40, font = { font, 26, cream } },
            Text { name = "lr_score", x = 200, y = 14, w = 220, h = 36, font = { font, 26, cream } },
            Text { name = "lr_goal_expert", x = 200, y = 52, w = 220, h = 30, font = { font, 20, cream } },
            Text { name = "lr_open", label = "status_open", x = 750, y = 30, w = 110, h = 36,
                font = { font, 24, cream } },
            Text { name = "lr_closed", label = "status_closed", x = 750, y = 30, w = 110, h = 36,
                font = { font, 24, cream } },
            Bitmap { name = "lr_underpause", image = "ui/surfaces/pause_shade", x = 868, y = 20 },
            Button { name = "lr_pause", x = 868, y = 20, sound = "audio/sfx/menu/click_button.ogg",
                command = function() DoModal("scripts/log_ride/lr_pause.lua") end,
                graphics = { "ui/surfaces/pause_up", "ui/surfaces/pause_down", "ui/surfaces/pause_over" } },
        },
        LR_PanelTutorial { name = "lr_paneltutorial", x = 0, y = 0, w = 1024, h = 768,
            Bitmap { name = "lr_hint", image = "ui/panel", x = 300, y = 300, scale = 0.75,
                Text { name = "lr_tutorial_text", x = 24, y = 24, w = 252, h = 120, font = { font, 20, brown } },
                Button { name = "lr_button_skip_step", x = 95, y = 150, scale = 0.55,
                    sound = "audio/sfx/menu/click_button.ogg", command = function() LR_SkipTutorialStep() end,
                    graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over" },
                    Text { name = "label", label = "mg_tutorial_ok", x = 0, y = 4, w = 110, h = 30,
                        font = { font, 22, { 1, 1, 1, 1 } } },
                },
            },
        },
        -- The tutorial's skip button, shown by the tutorial while it explains.
        Button { name = "lr_button_skip", x = 880, y = 20, scale = 0.65, sound = "audio/sfx/menu/click_button.ogg",
            command = function() LR_SkipTutorial() end,
            graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over", "ui/button_mint_disabled" },
            Text { name = "label", label = "tutorial_skip", x = 0, y = 6, w = 130, h = 28,
                font = { font, 22, { 1, 1, 1, 1 } } },
        },
    },
}
SetWindowVisible("lr_button_skip", false)
