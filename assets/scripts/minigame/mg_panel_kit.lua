-- What the mini-games' start, continue and fail panels share: the cream frame "panel" (its
-- centre follows the panel's curves), its title, the message with its shadow copy ("<name>" and "<name>_sh",
-- which the panel fills) and the buttons.
local brown = { 0.48, 0.29, 0.13, 1 }
local white = { 1, 1, 1, 1 }
MgPanelKit = {}

function MgPanelKit.Frame(children)
    local frame = { name = "panel", image = "ui/panel", x = 312, y = -400 }
    for _, child in pairs(children) do
        table.insert(frame, child)
    end
    return Bitmap(frame)
end

function MgPanelKit.Title(label)
    return Text { name = "title", label = label, x = 0, y = 18, w = 400, h = 44, font = { "fonts/vagrounded.mvec", 32, brown } }
end

function MgPanelKit.Message(name)
    return Window { name = name .. "_box", x = 30, y = 70, w = 340, h = 80,
        Text { name = name .. "_sh", x = 2, y = 2, w = 340, h = 80, font = { "fonts/vagrounded.mvec", 24, { 1, 1, 1, 0.8 } } },
        Text { name = name, x = 0, y = 0, w = 340, h = 80, font = { "fonts/vagrounded.mvec", 24, brown } },
    }
end

function MgPanelKit.Button(name, label, colour, y, command)
    local graphics = colour == "disabled"
        and { "ui/button_red_disabled", "ui/button_red_disabled", "ui/button_red_disabled", "ui/button_red_disabled" }
        or { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down", "ui/button_" .. colour .. "_over" }
    return Button { name = name, x = 100, y = y, scale = 0.8, command = command,
        sound = "audio/sfx/menu/click_button.ogg", graphics = graphics,
        Text { name = name .. "_label", label = label, x = 0, y = 6, w = 160, h = 40, font = { "fonts/vagrounded.mvec", 30, white } },
    }
end
