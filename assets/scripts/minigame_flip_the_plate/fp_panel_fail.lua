-- Flip the plate's panel after a run without a set: try again (HideFpFailPanel(2)) or go on
-- to the restaurant (HideFpFailPanel(0)).
dofile('scripts/minigame/mg_panel_kit.lua')
local kit = MgPanelKit
MakeDialog {
    FpPanelFail {
        name = "fp_panel_fail", x = 0, y = 0, w = 1024, h = 768,
        enter_curve = "config/curves/fx_mg_panel_enter.xml", exit_curve = "config/curves/fx_mg_panel_exit.xml",
        lamps_x = "512", lamps_y = "236",
        kit.Frame {
            kit.Title("mg_fp_title"),
            kit.Message("msg_end"),
            kit.Button("again", "mg_again", "red", 162, function() HideFpFailPanel(2) end),
            kit.Button("continue", "mg_continue", "mint", 214, function() HideFpFailPanel(0) end),
        },
    },
}
