-- Flip the plate's game screen, which the loader opens with load part 6: the game window
-- ("fpminigame", its name tells the pause key which pause panel to open) over the whole
-- screen, with the status panel on the right, the game's name on the top bar, the pause button
-- and the tutorial's hint panel.
-- The game window opens the start, continue and fail panels itself.
dofile('scripts/minigame/mg_loop_kit.lua')
local kit = MgLoopKit
MakeDialog {
    FpMinigame {
        name = "fpminigame", x = 0, y = 0, w = 1024, h = 768,
        FpPanelStatus(kit.StatusPanel("fppanelstatus", 130, 520, 865, 470, 111, {
            pic_reward_pos_x = 865, pic_reward_pos_y = 300,
            timer_pos_x = 757, timer_pos_y = 590,
            kit.Heading("wanted", "mg_fp_wanted", 40),
            kit.Heading("sets", "mg_fp_sets", 250),
        })),
        -- The game's name on the top bar's plaque.
        Text { name = "bar_title", label = "mg_fp_title", x = 32, y = 24, w = 284, h = 40,
            font = { "fonts/vagrounded.mvec", 30, { 0.48, 0.29, 0.13, 1 } } },
        kit.PauseButton('scripts/minigame_flip_the_plate/fp_pause.lua'),
        kit.TutorialPanel("fp_panel_tutorial", 300, 460),
    },
}
