-- Up in the air's game screen, which the loader opens with load part 7: the game window
-- ("uaminigame", its name tells the pause key which pause panel to open) over the whole
-- screen, with the status panel on the right (the recipe's tickets, the collected products,
-- the dish and the counter stay at their screen places while the window slides), the pause
-- button and the tutorial's hint panel. The game window opens the start, continue and fail
-- panels itself.
local white = { 1, 1, 1, 1 }
local brown = { 0.48, 0.29, 0.13, 1 }
MakeDialog {
    UaMinigame {
        name = "uaminigame", x = 0, y = 0, w = 1024, h = 768,
        UaPanelStatus {
            name = "uapanelstatus", x = 1024, y = 110, w = 270, h = 610,
            start_pos_x = 1024, start_pos_y = 110, end_pos_x = 730, end_pos_y = 110, move_speed = 900,
            ticket_1_pos_x = 805, ticket_1_pos_y = 205, icon_1_pos_x = 805, icon_1_pos_y = 205,
            product_1_pos_x = 915, product_1_pos_y = 205,
            ticket_2_pos_x = 805, ticket_2_pos_y = 295, icon_2_pos_x = 805, icon_2_pos_y = 295,
            product_2_pos_x = 915, product_2_pos_y = 295,
            ticket_3_pos_x = 805, ticket_3_pos_y = 385, icon_3_pos_x = 805, icon_3_pos_y = 385,
            product_3_pos_x = 915, product_3_pos_y = 385,
            pic_reward_pos_x = 865, pic_reward_pos_y = 490,
            timer_pos_x = 757, timer_pos_y = 676,
            subs_start_x = 1100, subs_start_y = 615, subs_end_x = 865, subs_end_y = 615,
            subs_text_offset_x = -10, subs_text_offset_y = -22,
            subs_back_texture = "minigame_up_in_the_air/heart", subs_back_layer = 111,
            subs_text_font = "fonts/vagrounded.mvec", subs_text_size = 34, subs_text_color = { 1, 1, 1, 1 },
            subs_text_layer = 112, subs_sound_collected = "audio/sfx/game_interface/goal.ogg",
            Text { name = "recipe", label = "mg_ua_recipe", x = 10, y = 28, w = 250, h = 40,
                font = { "fonts/vagrounded.mvec", 26, brown } },
            Text { name = "sets", label = "mg_ua_sets", x = 10, y = 445, w = 250, h = 40,
                font = { "fonts/vagrounded.mvec", 26, brown } },
        },
        Button { name = "pause", x = 870, y = 22, scale = 0.6,
            sound = "audio/sfx/menu/click_button.ogg",
            command = function() DoModal('scripts/minigame_up_in_the_air/ua_pause.lua') end,
            graphics = { "ui/button_mustard_up", "ui/button_mustard_down", "ui/button_mustard_over", "ui/button_mustard_disabled" },
            Text { name = "label", label = "mg_pause", x = 0, y = 4, w = 120, h = 30, font = { "fonts/vagrounded.mvec", 22, white } },
        },
        MgPanelTutorial {
            name = "ua_panel_tutorial", x = 0, y = 0, w = 1024, h = 768,
            Bitmap { name = "tut_hint", image = "ui/panel", x = 150, y = 280, scale = 0.75,
                Text { name = "tut_tutorial_text", x = 24, y = 24, w = 252, h = 120,
                    font = { "fonts/vagrounded.mvec", 20, brown } },
                Button { name = "tut_button_skip_step", x = 95, y = 150, scale = 0.55,
                    command = function() MgSkipTutorialStep(true) end,
                    graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over" },
                    Text { name = "label", label = "mg_tutorial_ok", x = 0, y = 4, w = 110, h = 30,
                        font = { "fonts/vagrounded.mvec", 22, white } },
                },
            },
        },
    },
}
