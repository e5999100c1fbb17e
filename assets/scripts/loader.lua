-- The loading screen between screens: black, the game's name and the progress bar. The
-- loader window loads the next scene and starts its screen when the bar is full. When that
-- screen is not there, the loader calls ShowLoadFailure: one line of why in place of
-- "Loading..." and a button back to the map.
local font = "fonts/vagrounded.mvec"

MakeDialog {
    Loader {
        name = "loader", x = 0, y = 0, w = 1024, h = 768,
        progress_pos_x = 512, progress_pos_y = 600,
        Text { name = "loading_label", label = "loading",
            x = 212, y = 520, w = 600, h = 44, font = { font, 30, { 1, 0.957, 0.839, 1 } } },
        Button { name = "tomap", x = 412, y = 660, sound = "audio/sfx/menu/click_button.ogg",
            command = function()
                SetLoadPart(4)
                SwapToModal("scripts/loader.lua")
            end,
            graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over" },
            Text { name = "label", label = "loader_tomap", x = 0, y = 12, w = 200, h = 44,
                font = { font, 26, { 1, 1, 1, 1 } } },
        },
    },
}
SetWindowVisible("tomap", false)

function ShowLoadFailure()
    SetLabel("loading_label", GetString("loader_not_open"))
    SetWindowVisible("tomap", true)
end
