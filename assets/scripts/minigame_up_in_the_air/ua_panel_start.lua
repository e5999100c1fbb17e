-- Up in the air's start panel: the introduction of the run and its Play button (Skip too,
-- unless this is the tutorial run not passed yet). HideUaStartPanel(0) lets the run begin,
-- HideUaStartPanel(1) goes on to the restaurant without playing.
dofile('scripts/minigame/mg_panel_kit.lua')
local kit = MgPanelKit
MakeDialog {
    UaPanelStart {
        name = "ua_panel_start", x = 0, y = 0, w = 1024, h = 768,
        enter_curve = "config/curves/fx_mg_panel_enter.xml", exit_curve = "config/curves/fx_mg_panel_exit.xml",
        lamps_x = "512", lamps_y = "236",
        kit.Frame {
            kit.Title("mg_ua_title"),
            kit.Message("msg_start"),
            kit.Button("start", "mg_start", "red", 162, function() HideUaStartPanel(0) end),
            kit.Button("start_dis", "mg_start", "disabled", 162, nil),
            UaAllowSkip() == 1 and kit.Button("skip", "mg_skip", "mint", 214, function() HideUaStartPanel(1) end) or nil,
        },
    },
}
