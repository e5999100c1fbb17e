-- The pirate ship (world 1): the game-loop window plays the current level under the status
-- bar, which slides up from the foot of the screen with the level, the score, the score to
-- reach, the progress bar, the lamps, the time dial, the open sign and the pause button. The
-- start, win and fail panels open over it as the level begins and ends; the tutorial panel
-- shows each hint in its box, with the skip-frame button on the frames that allow it and the
-- button that skips the whole tutorial.
local font = "fonts/vagrounded.mvec"
local brown = { 0.29, 0.16, 0.06, 1 }
local white = { 1, 1, 1, 1 }

MakeDialog {
    PS_GameLoop { name = "ps_gameloop", x = 0, y = 0, w = 1024, h = 768,
        dofile("scripts/restaurant_panel_kit.lua").Status("PS", "scripts/pirate_ship/ps_pause.lua"),
        -- The hint fits its text beside Tansy's porthole, which keeps its size; the text keeps as
        -- much cloth to its right as to the porthole at its widest.
        PS_PanelTutorial { name = "ps_paneltutorial", x = 0, y = 0, w = 1024, h = 768,
            hint_stretch = { 150, 148, 370, 152 },
            Bitmap { name = "ps_hint", image = "ui/surfaces/ps_tutorial_hint", x = 312, y = 120,
                Text { name = "ps_tutorialtext", x = 140, y = 32, w = 252, h = 112, font = { font, 18, brown } },
                Button { name = "ps_skip_frame", x = 296, y = 146, scale = 0.55,
                    sound = "audio/sfx/menu/click_button.ogg", command = function() PS_SkipFrame() end,
                    graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over" },
                    Text { name = "label", label = "mg_tutorial_ok", x = 0, y = 4, w = 110, h = 30,
                        font = { font, 22, white } },
                },
            },
            Button { name = "ps_skip_tutorial", x = 880, y = 20, scale = 0.65, sound = "audio/sfx/menu/click_button.ogg",
                command = function() PS_SkipTutorial() end,
                graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over" },
                Text { name = "label", label = "tutorial_skip", x = 0, y = 6, w = 130, h = 28, font = { font, 22, white } },
            },
        },
    },
}
