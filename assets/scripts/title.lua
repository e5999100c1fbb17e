-- The title screen: the pirate ship behind the game's name and its three choices. The choices
-- are pictures until the buttons are in; the screen stays until the window closes.
MakeDialog {
    Bitmap { name = "background", image = "pirate_ship/background", x = 0, y = 0 },
    Bitmap { name = "logo", image = "ui/logo", x = 192, y = 40 },
    Bitmap { name = "panel", image = "ui/panel", x = 312, y = 300 },
    Bitmap { name = "play", image = "ui/button_red_up", x = 412, y = 340 },
    Bitmap { name = "options", image = "ui/button_mustard_up", x = 412, y = 420 },
    Bitmap { name = "quit", image = "ui/button_mint_up", x = 412, y = 500 },
}

while true do
    local message = WaitForMessage()
    if message and message.type == kButtonPress and message.name == "quit" then
        CloseWindow("quit")
        return
    end
end
