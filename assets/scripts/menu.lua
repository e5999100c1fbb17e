-- The main menu: the park entrance behind the game's name, the two stories, the other screens
-- and Quit. The menu window ("MainMenu") plays the animated scenes, whose holders slide the four
-- groups in; it greets the player and shows the expert story to players past the first world.
-- Play leads; below it the other buttons stand in rows of two, coloured by what they are for:
-- red to play, mustard for the player's record, mint for the rest. While the start scene plays
-- the buttons wait in a paler face of their own colour, still to come rather than broken.
local kFont = "fonts/vagrounded.mvec"

local function MenuButton(name, colour, x, y, size)
    return TButtonHand { name = name, x = x - 100, y = y - 32, sound = "audio/sfx/menu/click_button.ogg",
        graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down",
                     "ui/button_" .. colour .. "_over", "ui/button_" .. colour .. "_coming" },
        Text { name = "label", label = "menu_" .. name, x = 0, y = 12, w = 200, h = 44,
            font = { kFont, size or 28, { 1, 1, 1, 1 } } },
    }
end

-- A group spans the screen, so its windows keep the screen's coordinates.
local function Holder(t)
    t.x, t.y, t.w, t.h = 0, 0, 1024, 768
    return Window(t)
end

MakeDialog {
    MainMenu {
        name = "mainmenu", x = 0, y = 0, w = 1024, h = 768,
        Holder {
            name = "welcome_holder",
            Text { name = "welcome_shadow", label = "", x = 214, y = 222, w = 600, h = 40,
                font = { kFont, 30, { 0.23, 0.14, 0.08, 0.8 } } },
            Text { name = "welcome", label = "", x = 212, y = 220, w = 600, h = 40,
                font = { kFont, 30, { 1, 0.957, 0.839, 1 } } },
        },
        Holder {
            name = "play_buttons_holder",
            MenuButton("gamemode1", "red", 512, 300, 30),
            MenuButton("gamemode2", "red", 512, 370),
        },
        Holder {
            name = "buttons_holder",
            MenuButton("highscores", "mustard", 412, 445),
            MenuButton("medals", "mustard", 612, 445),
            MenuButton("options", "mint", 412, 515),
            MenuButton("changeplayer", "mint", 612, 515, 24),
            MenuButton("help", "mint", 412, 585),
            MenuButton("quit", "mint", 612, 585),
            -- Last, so that a game without other games to show has no hole where it would be.
            MenuButton("moregames", "mint", 512, 655),
            -- No strategy guide comes with the game; the menu window still looks for the button.
            MenuButton("strategyguide", "mint", 512, 655),
        },
        Holder {
            name = "copyright_holder",
            Text { name = "copyright", label = "menu_copyright", x = 790, y = 738, w = 230, h = 24,
                font = { kFont, 16, { 1, 0.957, 0.839, 1 } } },
        },
    },
}
SetWindowVisible("strategyguide", false)

-- True when there is a player to play as; without one the choice of player opens first.
function CheckUsers()
    if GetNumUsers() == 0 then
        DoModal("scripts/chooseplayer.lua")
        SetWelcomeName()
    end
    return GetNumUsers() > 0
end

local kDialogs = {
    options = "scripts/options.lua",
    help = "scripts/help1.lua",
    highscores = "scripts/hiscore.lua",
    medals = "scripts/medals.lua",
    moregames = "scripts/xsell.lua",
}

local depth = GetWindowDepth()
gMenuWaiting = true
while true do
    local message = WaitForMessage()
    -- Taken down from outside: the dialog's own close message goes back for DoModal.
    if GetWindowDepth() < depth then
        if message then
            table.insert(gMessageQueue, message)
        end
        return
    end
    if message and message.type == kButtonPress then
        local name = message.name
        if name == "quit" then
            CloseWindow("quit")
            return
        elseif name == "gamemode1" or name == "gamemode2" then
            if CheckUsers() then
                SetGameMode(name == "gamemode1" and 1 or 2)
            end
        elseif name == "changeplayer" then
            DoModal("scripts/chooseplayer.lua")
            SetWelcomeName()
        elseif kDialogs[name] then
            DoModal(kDialogs[name])
        end
    end
end
