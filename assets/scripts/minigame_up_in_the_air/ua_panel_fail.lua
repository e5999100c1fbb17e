-- Up in the air's panel after a run without a dish: try again (HideUaFailPanel(2)) or go on
-- to the restaurant (HideUaFailPanel(0)).
dofile('scripts/minigame/mg_panel_kit.lua')
local kit = MgPanelKit
MakeDialog {
    UaPanelFail {
        name = "ua_panel_fail", x = 0, y = 0, w = 1024, h = 768,
        enter_curve = "config/curves/fx_mg_panel_enter.xml", exit_curve = "config/curves/fx_mg_panel_exit.xml",
        lamps_x = "512", lamps_y = "236",
        kit.Frame {
            kit.Title("mg_ua_title"),
            kit.Message("msg_end"),
            kit.Button("again", "mg_again", "red", 162, function() HideUaFailPanel(2) end),
            kit.Button("continue", "mg_continue", "mint", 214, function() HideUaFailPanel(0) end),
        },
    },
}
