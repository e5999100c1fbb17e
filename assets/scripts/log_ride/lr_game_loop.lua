-- The restaurant of worlds 2 to 6: the game-loop window plays the current level under the
-- status bar, which slides up from the foot of the screen with the level, the score, the
-- score to reach, the progress bar, the lamps, the time dial, the open sign and the pause
-- button. The start, win and fail panels open over it as the level begins and ends; the
-- tutorial's hint panel shows the running step's text, its skip-step button and its arrow.
local font = "fonts/vagrounded.mvec"
local brown = { 0.29, 0.16, 0.06, 1 }

MakeDialog {
    LR_GameLoop { name = "lr_gameloop", x = 0, y = 0, w = 1024, h = 768,
        dofile("scripts/restaurant_panel_kit.lua").Status("LR", "scripts/log_ride/lr_pause.lua"),
        -- The hint fits its text: the panel's frame keeps its corners while the middle of the
        -- picture shrinks; the button stays under the text's last line. The frame is wider on
        -- the right, where its shadow falls, so the text keeps more room there: as much cream
        -- shows right of it as left of it.
        LR_PanelTutorial { name = "lr_paneltutorial", x = 0, y = 0, w = 1024, h = 768,
            hint_stretch = { 60, 60, 340, 240 },
            Bitmap { name = "lr_hint", image = "ui/panel", x = 300, y = 300, scale = 0.75,
                Text { name = "lr_tutorial_text", x = 23, y = 24, w = 247, h = 120, font = { font, 20, brown } },
                Button { name = "lr_button_skip_step", x = 95, y = 160, scale = 0.55,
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
