-- Up in the air's panel after a run with dishes: the result, then on to the restaurant
-- (HideUaContinuePanel(0)) or play once more (HideUaContinuePanel(2)).
dofile('scripts/minigame/mg_panel_kit.lua')
local kit = MgPanelKit
MakeDialog {
    UaPanelContinue {
        name = "ua_panel_continue", x = 0, y = 0, w = 1024, h = 768,
        enter_curve = "config/curves/fx_mg_panel_enter.xml", exit_curve = "config/curves/fx_mg_panel_exit.xml",
        lamps_x = "512", lamps_y = "236",
        kit.Frame {
            kit.Title("mg_ua_title"),
            kit.Message("msg_end"),
            kit.Button("continue", "mg_continue", "red", 162, function() HideUaContinuePanel(0) end),
            kit.Button("again", "mg_again", "mint", 214, function() HideUaContinuePanel(2) end),
        },
    },
}
