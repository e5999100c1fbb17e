-- The buy panel over the shop, opened by a click on an upgrade. It drops in along
-- "shop_panel_in", shows the hovered upgrade's icon, price and description from the shop's
-- getters, and buys it ("Upgrade") or not; either way it rises out along "shop_panel_out" and
-- closes.
local font = "fonts/vagrounded.mvec"
local kBrown = { 0.48, 0.29, 0.13, 1 }
-- The price in the deep tomato red of the shaded buttons: it reads on the cream panel.
local kPrice = { 0.76, 0.24, 0.15, 1 }

local function PanelButton(name, colour, x, label, command)
    return Button { name = name, x = x, y = 210, scale = 0.75, command = command,
        sound = "audio/sfx/menu/click_button.ogg",
        graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down",
                     "ui/button_" .. colour .. "_over" },
        Text { name = "label", label = label, x = 0, y = 6, w = 150, h = 34, font = { font, 24, { 1, 1, 1, 1 } } },
    }
end

MakeDialog {
    SHPanelBuy { name = "panelbuy", x = 0, y = 0, w = 1024, h = 768,
        enter_curve = "config/curves/shop_panel_in.xml", exit_curve = "config/curves/shop_panel_out.xml",
        Window { name = "panel", x = 312, y = -400, w = 400, h = 300,
            Bitmap { name = "back", image = "ui/panel", x = 0, y = 0 },
            Bitmap { name = "icon", image = "ui/empty", x = 40, y = 60 },
            Text { name = "title", label = "shop_buy_title", x = 20, y = 22, w = 360, h = 36,
                font = { font, 28, kBrown } },
            Text { name = "cost", x = 30, y = 140, w = 100, h = 40, font = { font, 26, kPrice } },
            Text { name = "text", x = 140, y = 64, w = 230, h = 130, font = { font, 18, kBrown } },
            PanelButton("buy", "red", 40, "shop_buy", function()
                Upgrade()
                HideBuyPanel()
            end),
            PanelButton("cancel", "mint", 210, "shop_cancel", function() HideBuyPanel() end),
        },
    },
}
SetBitmap("icon", GetUpgradeImage())
SetLabel("cost", "<center>" .. GetUpgradeCost() .. "</center>")
SetLabel("text", GetUpgradeDescription())
