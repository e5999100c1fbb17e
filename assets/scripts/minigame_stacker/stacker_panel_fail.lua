-- The stacker's panel after a run without a set: try again (HideStackerFailPanel(2)) or go on
-- to the restaurant (HideStackerFailPanel(0)).
dofile('scripts/minigame/mg_panel_kit.lua')
local kit = MgPanelKit
MakeDialog {
    StackerPanelFail {
        name = "stacker_panel_fail", x = 0, y = 0, w = 1024, h = 768,
        enter_curve = "config/curves/fx_mg_panel_enter.xml", exit_curve = "config/curves/fx_mg_panel_exit.xml",
        lamps_x = "512", lamps_y = "236",
        kit.Frame {
            kit.Title("mg_st_title"),
            kit.Message("msg_end"),
            kit.Button("again", "mg_again", "red", 162, function() HideStackerFailPanel(2) end),
            kit.Button("continue", "mg_continue", "mint", 214, function() HideStackerFailPanel(0) end),
        },
    },
}
