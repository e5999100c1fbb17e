-- The stacker's start panel: the introduction of the run with the products an order takes,
-- and its Play button (Skip too, unless this is the tutorial run not passed yet).
-- HideStackerStartPanel(0) lets the run begin, HideStackerStartPanel(1) goes on to the
-- restaurant without playing.
dofile('scripts/minigame/mg_panel_kit.lua')
local kit = MgPanelKit
local brown = { 0.48, 0.29, 0.13, 1 }
MakeDialog {
    StackerPanelStart {
        name = "stacker_panel_start", x = 0, y = 0, w = 1024, h = 768,
        enter_curve = "config/curves/fx_mg_panel_enter.xml", exit_curve = "config/curves/fx_mg_panel_exit.xml",
        lamps_x = "512", lamps_y = "236",
        kit.Frame {
            kit.Title("mg_st_title"),
            kit.Message("msg_start"),
            -- Under the two lines of the message, the count beside its label, the pair about the
            -- face's middle.
            Text { name = "order", label = "mg_st_order", x = 76, y = 126, w = 210, h = 30,
                font = { "fonts/vagrounded.mvec", 22, brown } },
            Text { name = "order_size", label = tostring(StackerBoardInt("stacker_mg_order_size")),
                x = 290, y = 126, w = 50, h = 30, font = { "fonts/vagrounded.mvec", 22, brown } },
            kit.Button("start", "mg_start", "red", 162, function() HideStackerStartPanel(0) end),
            kit.Button("start_dis", "mg_start", "disabled", 162, nil),
            StackerAllowSkip() == 1 and kit.Button("skip", "mg_skip", "mint", 214, function() HideStackerStartPanel(1) end) or nil,
        },
    },
}
