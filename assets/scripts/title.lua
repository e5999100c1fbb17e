-- The title screen: the pirate ship behind the game's name and three buttons. Play and Options
-- open placeholder screens until the game's own screens exist; Quit closes the title screen,
-- after which the main loop quits the game.
local function ChoiceButton(name, colour, y)
    return Button { name = name, x = 412, y = y,
        graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down",
                     "ui/button_" .. colour .. "_over", "ui/button_" .. colour .. "_disabled" },
        Text { name = "label", label = "title_" .. name, x = 0, y = 12, w = 200, h = 44,
            font = { "fonts/vagrounded.mvec", 30, { 1, 1, 1, 1 } } },
    }
end

MakeDialog {
    Bitmap { name = "background", image = "pirate_ship/background", x = 0, y = 0 },
    Bitmap { name = "logo", image = "ui/logo", x = 192, y = 40 },
    Bitmap { name = "panel", image = "ui/panel", x = 312, y = 300 },
    ChoiceButton("play", "red", 340),
    ChoiceButton("options", "mustard", 420),
    ChoiceButton("quit", "mint", 500),
}

while true do
    local message = WaitForMessage()
    if message and message.type == kButtonPress then
        if message.name == "quit" then
            CloseWindow("quit")
            return
        elseif message.name == "play" or message.name == "options" then
            DisplayDialog { "scripts/placeholder.lua", heading = "title_" .. message.name .. "_soon" }
        end
    end
end
