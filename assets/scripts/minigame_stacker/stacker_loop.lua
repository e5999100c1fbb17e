-- The stacker's game screen, which the loader opens with load part 8: the game window
-- ("stackerminigame", its name tells the pause key which pause panel to open) over the whole
-- screen, with the status panel on the right (its pictures stay where they are while the
-- window slides; the dish is the level file's), the pause button and the tutorial's hint
-- panel. The game window opens the start, continue and fail panels itself.
local white = { 1, 1, 1, 1 }
local brown = { 0.48, 0.29, 0.13, 1 }
MakeDialog {
    StackerMinigame {
        name = "stackerminigame", x = 0, y = 0, w = 1024, h = 768,
        StackerPanelStatus {
            name = "stackerpanelstatus", x = 1024, y = 130, w = 270, h = 520,
            start_pos_x = 1024, start_pos_y = 130, end_pos_x = 730, end_pos_y = 130, move_speed = 900,
            pic_background_texture = "minigame_stacker/panel", pic_background_layer = 1400,
            pic_background_pos_x = 865, pic_background_pos_y = 390,
            pic_holder_texture = "minigame_stacker/holder", pic_holder_layer = 1401,
            pic_holder_pos_x = 865, pic_holder_pos_y = 300,
            pic_dish_layer = 1402, pic_dish_pos_x = 865, pic_dish_pos_y = 290,
            timer_pos_x = 757, timer_pos_y = 590,
            subs_start_x = 1100, subs_start_y = 470, subs_end_x = 865, subs_end_y = 470,
            subs_text_offset_x = -10, subs_text_offset_y = -22,
            subs_back_texture = "minigame_stacker/heart", subs_back_layer = 1411,
            subs_text_font = "fonts/vagrounded.mvec", subs_text_size = 34, subs_text_color = { 1, 1, 1, 1 },
            subs_text_layer = 1412, subs_sound_collected = "audio/sfx/game_interface/goal.ogg",
            Text { name = "wanted", label = "mg_st_wanted", x = 10, y = 40, w = 250, h = 40,
                font = { "fonts/vagrounded.mvec", 26, brown } },
            Text { name = "sets", label = "mg_st_sets", x = 10, y = 250, w = 250, h = 40,
                font = { "fonts/vagrounded.mvec", 26, brown } },
        },
        Button { name = "pause", x = 870, y = 22, scale = 0.6,
            sound = "audio/sfx/menu/click_button.ogg",
            command = function() DoModal('scripts/minigame_stacker/stacker_pause.lua') end,
            graphics = { "ui/button_mustard_up", "ui/button_mustard_down", "ui/button_mustard_over", "ui/button_mustard_disabled" },
            Text { name = "label", label = "mg_pause", x = 0, y = 4, w = 120, h = 30, font = { "fonts/vagrounded.mvec", 22, white } },
        },
        MgPanelTutorial {
            name = "stacker_panel_tutorial", x = 0, y = 0, w = 1024, h = 768,
            Bitmap { name = "tut_hint", image = "ui/panel", x = 300, y = 300, scale = 0.75,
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
