-- The stacker's game screen, which the loader opens with load part 8: the game window
-- ("stackerminigame", its name tells the pause key which pause panel to open) over the whole
-- screen, with the status panel on the right (its pictures stay where they are while the
-- window slides; the dish is the level file's), the pause button and the tutorial's hint
-- panel. The game window opens the start, continue and fail panels itself.
dofile('scripts/minigame/mg_loop_kit.lua')
local kit = MgLoopKit
MakeDialog {
    StackerMinigame {
        name = "stackerminigame", x = 0, y = 0, w = 1024, h = 768,
        StackerPanelStatus(kit.StatusPanel("stackerpanelstatus", 130, 520, 865, 470, 1411, {
            pic_background_texture = "minigame_stacker/panel", pic_background_layer = 1400,
            pic_background_pos_x = 865, pic_background_pos_y = 390,
            pic_holder_texture = "minigame_stacker/holder", pic_holder_layer = 1401,
            pic_holder_pos_x = 865, pic_holder_pos_y = 300,
            pic_dish_layer = 1402, pic_dish_pos_x = 865, pic_dish_pos_y = 290,
            timer_pos_x = 757, timer_pos_y = 590,
            kit.Heading("wanted", "mg_st_wanted", 40),
            kit.Heading("sets", "mg_st_sets", 250),
        })),
        kit.PauseButton('scripts/minigame_stacker/stacker_pause.lua'),
        kit.TutorialPanel("stacker_panel_tutorial", 300, 300),
    },
}
