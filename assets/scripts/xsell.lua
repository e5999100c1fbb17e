-- More games: the cross-sell list (the window's default list file) on a panel, one line and link per game, the
-- maker's site, and Back (or Escape), which closes it. The main menu offers it only when the
-- list exists.
local kFont = "fonts/vagrounded.mvec"
local t = { name = "xsell", x = 0, y = 0, w = 1024, h = 768,
    Bitmap { name = "panel", image = "ui/panel_title", x = 312, y = 160 },
    Text { name = "centertext1", label = "", x = 332, y = 180, w = 360, h = 36, font = { kFont, 26, { 1, 1, 1, 1 } } },
    Text { name = "centertext2", label = "", x = 332, y = 216, w = 360, h = 30, font = { kFont, 18, { 0.35, 0.2, 0.09, 1 } } },
}
for n = 1, 7 do
    table.insert(t, Text { name = "descrip" .. n, label = "", x = 332, y = 220 + n * 30, w = 360, h = 28,
        font = { kFont, 18, { 0.35, 0.2, 0.09, 1 } } })
    table.insert(t, TButtonHand { name = "xsellbutton" .. n, x = 600, y = 220 + n * 30, w = 90, h = 28,
        command = function() LaunchGameLink(n) end })
end
table.insert(t, TButtonHand { name = "gamesite", x = 412, y = 500, command = function() LaunchGameLink(0) end,
    graphics = { "ui/button_mustard_up", "ui/button_mustard_down", "ui/button_mustard_over", "ui/button_mustard_disabled" },
    Text { name = "label", label = "menu_gamesite", x = 0, y = 12, w = 200, h = 44, font = { kFont, 26, { 1, 1, 1, 1 } } } })
table.insert(t, TButtonHand { name = "back", x = -10, y = 683, close = true, cancel = true,
    graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over", "ui/button_mint_disabled" },
    Text { name = "label", label = "back", x = 0, y = 12, w = 200, h = 44, font = { kFont, 30, { 1, 1, 1, 1 } } } })
MakeDialog { XSellWindow(t) }
SetupXSell()

