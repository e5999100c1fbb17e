-- A placeholder for a screen that is not there yet: a panel over the title screen with a line
-- of text and a Back button (Enter or Escape press it too).
MakeDialog {
    Bitmap { name = "panel", image = "ui/panel", x = 312, y = 300 },
    Text { name = "heading", label = gDialogTable.heading or "", x = 332, y = 350, w = 360, h = 100,
        font = { "fonts/vagrounded.mvec", 28, { 0.35, 0.2, 0.09, 1 } } },
    Button { name = "back", x = 412, y = 480, close = true, default = true, cancel = true,
        graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over",
                     "ui/button_mint_disabled" },
        Text { name = "label", label = "back", x = 0, y = 12, w = 200, h = 44,
            font = { "fonts/vagrounded.mvec", 30, { 1, 1, 1, 1 } } },
    },
}
