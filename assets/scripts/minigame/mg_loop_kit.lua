-- What the mini-games' game screens share: the status panel sliding in from the right edge with
-- its counter of made dishes (a dish under a cloche flying in from beyond the edge, its number on it), the
-- panel's headings, the pause button and the tutorial's hint panel. Each game's loop script
-- gives its own pictures, places and names.
local font = "fonts/vagrounded.mvec"
local white = { 1, 1, 1, 1 }
local brown = { 0.48, 0.29, 0.13, 1 }
MgLoopKit = {}

-- The status panel's window entries: its name, its height on the screen and size, the game's
-- own entries (pictures, places, children) in fields; the counter's dish, which lands at
-- (countX, countY) on that layer with its number one layer above.
function MgLoopKit.StatusPanel(name, y, h, countX, countY, countLayer, fields)
    local panel = {
        name = name, x = 1024, y = y, w = 270, h = h,
        start_pos_x = 1024, start_pos_y = y, end_pos_x = 730, end_pos_y = y, move_speed = 900,
        subs_start_x = 1100, subs_start_y = countY, subs_end_x = countX, subs_end_y = countY,
        subs_text_offset_x = -6, subs_text_offset_y = -16,
        subs_back_texture = "ui/dish_count", subs_back_layer = countLayer,
        subs_text_font = font, subs_text_size = 34, subs_text_color = white,
        subs_text_layer = countLayer + 1, subs_sound_collected = "audio/sfx/game_interface/goal.ogg",
    }
    for key, value in pairs(fields) do
        if type(key) ~= "number" then
            panel[key] = value
        end
    end
    for _, child in ipairs(fields) do
        table.insert(panel, child)
    end
    return panel
end

-- A heading of the status panel at that height.
function MgLoopKit.Heading(name, label, y)
    return Text { name = name, label = label, x = 10, y = y, w = 250, h = 40, font = { font, 26, brown } }
end

-- The pause button, which opens the game's pause panel.
function MgLoopKit.PauseButton(pauseScript)
    return Button { name = "pause", x = 870, y = 22, scale = 0.6,
        sound = "audio/sfx/menu/click_button.ogg",
        command = function() DoModal(pauseScript) end,
        graphics = { "ui/button_mustard_up", "ui/button_mustard_down", "ui/button_mustard_over", "ui/button_mustard_disabled" },
        Text { name = "label", label = "mg_pause", x = 0, y = 4, w = 120, h = 30, font = { font, 22, white } },
    }
end

-- The tutorial's hint panel (the game window names it): the hint at (x, y) with its text and
-- the button that ends a step. The hint fits its text: the panel's frame keeps its corners
-- while the middle of the picture shrinks, and the button stays under the text's last line. The
-- frame is wider on the right, where its shadow falls, so the text keeps more room there: as
-- much cream shows right of it as left of it.
function MgLoopKit.TutorialPanel(name, x, y)
    return MgPanelTutorial {
        name = name, x = 0, y = 0, w = 1024, h = 768,
        hint_stretch = { 60, 60, 340, 240 },
        Bitmap { name = "tut_hint", image = "ui/panel", x = x, y = y, scale = 0.75,
            Text { name = "tut_tutorial_text", x = 23, y = 24, w = 247, h = 120, font = { font, 20, brown } },
            Button { name = "tut_button_skip_step", x = 95, y = 160, scale = 0.55,
                command = function() MgSkipTutorialStep(true) end,
                graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over" },
                Text { name = "label", label = "mg_tutorial_ok", x = 0, y = 4, w = 110, h = 30,
                    font = { font, 22, white } },
            },
        },
    }
end
