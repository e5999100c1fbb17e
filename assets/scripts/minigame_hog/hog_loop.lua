-- The hidden objects' game screen, which the loader opens with load part 5: the game window
-- ("hogminigame", its name tells the pause key which pause panel to open) over the whole
-- screen, where the level lays its scene, with the status panel on the right (the names to
-- find, the dish filling up with found objects inside the combo ring, the dishes made; its
-- pictures stay where they are while the window slides), the pause button and the tutorial's
-- hint panel. The game window opens the start, continue and fail panels itself.
local white = { 1, 1, 1, 1 }
local brown = { 0.48, 0.29, 0.13, 1 }
MakeDialog {
    HOGMinigame {
        name = "hogminigame", x = 0, y = 0, w = 1024, h = 768,
        HogPanelStatus {
            name = "hogpanelstatus", x = 1024, y = 92, w = 270, h = 600,
            start_pos_x = 1024, start_pos_y = 92, end_pos_x = 730, end_pos_y = 92, move_speed = 900,
            pic_background_texture = "minigame_hog/panel", pic_background_layer = 1400,
            pic_background_pos_x = 865, pic_background_pos_y = 392,
            pic_holder_texture = "minigame_hog/holder", pic_holder_layer = 1401,
            pic_holder_pos_x = 865, pic_holder_pos_y = 462,
            pic_progress_back_texture = "minigame_hog/dish_frame", pic_progress_back_layer = 1402,
            pic_progress_back_pos_x = 865, pic_progress_back_pos_y = 452,
            pic_progress_layer = 1403, pic_progress_pos_x = 865, pic_progress_pos_y = 452,
            pic_combo_timer_texture = "minigame_hog/combo_timer", pic_combo_timer_layer = 1404,
            pic_combo_timer_pos_x = 865, pic_combo_timer_pos_y = 452,
            pic_reward_layer = 1402, pic_reward_pos_x = 812, pic_reward_pos_y = 612,
            order_start_position_x = 865, order_start_position_y = 150, order_additional_offset = 14,
            order_max_visible = 4, order_text_font = "fonts/vagrounded.mvec", order_text_size = 26,
            order_text_line_padding = 2, order_text_color = brown, order_text_layer = 1410,
            order_stroke_texture = "minigame_hog/stroke", order_stroke_layer = 1411,
            timer_pos_x = 757, timer_pos_y = 660,
            subs_start_x = 1100, subs_start_y = 612, subs_end_x = 925, subs_end_y = 612,
            subs_text_offset_x = -10, subs_text_offset_y = -22,
            subs_back_texture = "minigame_hog/heart", subs_back_layer = 1411,
            subs_text_font = "fonts/vagrounded.mvec", subs_text_size = 34, subs_text_color = white,
            subs_text_layer = 1412, subs_sound_collected = "audio/sfx/game_interface/goal.ogg",
            Text { name = "find", label = "mg_hog_find", x = 10, y = 12, w = 250, h = 40,
                font = { "fonts/vagrounded.mvec", 26, brown } },
            Text { name = "sets", label = "mg_hog_sets", x = 10, y = 456, w = 250, h = 40,
                font = { "fonts/vagrounded.mvec", 26, brown } },
        },
        Button { name = "pause", x = 870, y = 22, scale = 0.6,
            sound = "audio/sfx/menu/click_button.ogg",
            command = function() DoModal('scripts/minigame_hog/hog_pause.lua') end,
            graphics = { "ui/button_mustard_up", "ui/button_mustard_down", "ui/button_mustard_over", "ui/button_mustard_disabled" },
            Text { name = "label", label = "mg_pause", x = 0, y = 4, w = 120, h = 30, font = { "fonts/vagrounded.mvec", 22, white } },
        },
        MgPanelTutorial {
            name = "hog_panel_tutorial", x = 0, y = 0, w = 1024, h = 768,
            Bitmap { name = "tut_hint", image = "ui/panel", x = 380, y = 300, scale = 0.75,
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
