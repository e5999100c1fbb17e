-- The stacker's panel after a run with sets: the result, then on to the restaurant
-- (HideStackerContinuePanel(0)) or play once more (HideStackerContinuePanel(2)).
dofile('scripts/minigame/mg_panel_kit.lua')
local kit = MgPanelKit
MakeDialog {
    StackerPanelContinue {
        name = "stacker_panel_continue", x = 0, y = 0, w = 1024, h = 768,
        enter_curve = "config/curves/fx_mg_panel_enter.xml", exit_curve = "config/curves/fx_mg_panel_exit.xml",
        lamps_x = "512", lamps_y = "236",
        kit.Frame {
            kit.Title("mg_st_title"),
            kit.Message("msg_end"),
            kit.Button("continue", "mg_continue", "red", 162, function() HideStackerContinuePanel(0) end),
            kit.Button("again", "mg_again", "mint", 214, function() HideStackerContinuePanel(2) end),
        },
    },
}
