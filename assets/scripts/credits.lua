-- The credits: the park behind a panel in which the team's names roll upwards in a loop
-- (a short pause first). Back (or Escape) returns.
local font = "fonts/vagrounded.mvec"
MakeDialog {
    Bitmap { name = "background", image = "pirate_ship/background", x = 0, y = 0 },
    Bitmap { name = "panel", image = "credits/panel", x = 152, y = 10 },
    CreditsWindow { name = "roll", x = 182, y = 92, w = 660, h = 540,
                    file = "credits/credits.txt", font = font, fontsize = 26,
                    fontcolor = { 0.35, 0.2, 0.09, 1 }, headercolor = { 0.91, 0.33, 0.23, 1 },
                    columnwidth = 300, columngap = 40, time = 40000, intropause = 1500 },
    -- The panel's frame over the roll, with a window onto it that fades at its edges.
    Bitmap { name = "frame", image = "credits/frame", x = 152, y = 10 },
    Text { name = "title", label = "credits_title", x = 372, y = 20, w = 272, h = 50,
           font = { font, 36, { 1, 1, 1, 1 } } },
    Button { name = "back", x = 15, y = 691, scale = 0.75, close = true, cancel = true,
             graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over" },
        Text { name = "back_label", label = "back", x = 0, y = 9, w = 150, h = 33,
               font = { font, 24, { 1, 1, 1, 1 } } },
    },
}
while true do
    local message = WaitForMessage()
    if message and message.type == kButtonPress and message.name == "back" then
        return
    end
end
