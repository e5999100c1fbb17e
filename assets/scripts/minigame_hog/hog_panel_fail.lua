-- The hidden objects' panel after a run without a dish: try again (HideHogFailPanel(-1)) or
-- go on to the restaurant (HideHogFailPanel(0)).
dofile('scripts/minigame/mg_panel_kit.lua')
local kit = MgPanelKit
MakeDialog {
    HogPanelFail {
        name = "hog_panel_fail", x = 0, y = 0, w = 1024, h = 768,
        enter_curve = "config/curves/fx_mg_panel_enter.xml", exit_curve = "config/curves/fx_mg_panel_exit.xml",
        lamps_x = "512", lamps_y = "236",
        kit.Frame {
            kit.Title("mg_hog_title"),
            kit.Message("msg_end"),
            kit.Button("again", "mg_again", "red", 162, function() HideHogFailPanel(-1) end),
            kit.Button("continue", "mg_continue", "mint", 214, function() HideHogFailPanel(0) end),
        },
    },
}
