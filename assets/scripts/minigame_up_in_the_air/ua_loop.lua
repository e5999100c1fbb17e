-- Up in the air's game screen, which the loader opens with load part 7: the game window
-- ("uaminigame", its name tells the pause key which pause panel to open) over the whole
-- screen, with the status panel on the right (the recipe's tickets, the collected products,
-- the dish and the counter stay at their screen places while the window slides), the pause
-- button and the tutorial's hint panel. The game window opens the start, continue and fail
-- panels itself.
dofile('scripts/minigame/mg_loop_kit.lua')
local kit = MgLoopKit
MakeDialog {
    UaMinigame {
        name = "uaminigame", x = 0, y = 0, w = 1024, h = 768,
        UaPanelStatus(kit.StatusPanel("uapanelstatus", 110, 610, 865, 615, 111, {
            ticket_1_pos_x = 805, ticket_1_pos_y = 205, icon_1_pos_x = 805, icon_1_pos_y = 205,
            product_1_pos_x = 915, product_1_pos_y = 205,
            ticket_2_pos_x = 805, ticket_2_pos_y = 295, icon_2_pos_x = 805, icon_2_pos_y = 295,
            product_2_pos_x = 915, product_2_pos_y = 295,
            ticket_3_pos_x = 805, ticket_3_pos_y = 385, icon_3_pos_x = 805, icon_3_pos_y = 385,
            product_3_pos_x = 915, product_3_pos_y = 385,
            pic_reward_pos_x = 865, pic_reward_pos_y = 490,
            timer_pos_x = 757, timer_pos_y = 676,
            kit.Heading("recipe", "mg_ua_recipe", 28),
            kit.Heading("sets", "mg_ua_sets", 445),
        })),
        kit.PauseButton('scripts/minigame_up_in_the_air/ua_pause.lua'),
        kit.TutorialPanel("ua_panel_tutorial", 150, 280),
    },
}
