-- The hidden objects' game screen, which the loader opens with load part 5: the game window
-- ("hogminigame", its name tells the pause key which pause panel to open) over the whole
-- screen, where the level lays its scene, with the status panel on the right (the names to
-- find, the dish filling up with found objects inside the combo ring, the dishes made; its
-- pictures stay where they are while the window slides), the pause button and the tutorial's
-- hint panel. The game window opens the start, continue and fail panels itself.
dofile('scripts/minigame/mg_loop_kit.lua')
local kit = MgLoopKit
MakeDialog {
    HOGMinigame {
        name = "hogminigame", x = 0, y = 0, w = 1024, h = 768,
        HogPanelStatus(kit.StatusPanel("hogpanelstatus", 92, 600, 925, 612, 1411, {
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
            order_text_line_padding = 2, order_text_color = { 0.48, 0.29, 0.13, 1 }, order_text_layer = 1410,
            order_stroke_texture = "minigame_hog/stroke", order_stroke_layer = 1411,
            timer_pos_x = 757, timer_pos_y = 660,
            kit.Heading("find", "mg_hog_find", 12),
            kit.Heading("sets", "mg_hog_sets", 456),
        })),
        kit.PauseButton('scripts/minigame_hog/hog_pause.lua'),
        kit.TutorialPanel("hog_panel_tutorial", 380, 300),
    },
}
