-- What the mini-games' start, continue and fail panels share: the cream frame "panel" (its
-- centre follows the panel's curves), its title, the message with its shadow copy ("<name>" and "<name>_sh",
-- which the panel fills) and the buttons. The frame's cream face spans x 20-372 and y 20-270 of
-- its picture (the shadow widens the picture on the right), so everything is centred on x 196
-- and kept a margin inside the face.
local brown = { 0.48, 0.29, 0.13, 1 }
local white = { 1, 1, 1, 1 }
local faceCentre = 196
MgPanelKit = {}

function MgPanelKit.Frame(children)
    local frame = { name = "panel", image = "ui/panel", x = 312, y = -400 }
    for _, child in pairs(children) do
        table.insert(frame, child)
    end
    return Bitmap(frame)
end

function MgPanelKit.Title(label)
    return Text { name = "title", label = label, x = faceCentre - 170, y = 30, w = 340, h = 40, font = { "fonts/vagrounded.mvec", 32, brown } }
end

function MgPanelKit.Message(name)
    return Window { name = name .. "_box", x = faceCentre - 150, y = 76, w = 300, h = 80,
        Text { name = name .. "_sh", x = 2, y = 2, w = 300, h = 80, font = { "fonts/vagrounded.mvec", 22, { 1, 1, 1, 0.8 } } },
        Text { name = name, x = 0, y = 0, w = 300, h = 80, font = { "fonts/vagrounded.mvec", 22, brown } },
    }
end

function MgPanelKit.Button(name, label, colour, y, command)
    local graphics = colour == "disabled"
        and { "ui/button_red_disabled", "ui/button_red_disabled", "ui/button_red_disabled", "ui/button_red_disabled" }
        or { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down", "ui/button_" .. colour .. "_over" }
    -- The button's picture is 200 wide, drawn at 0.8.
    return Button { name = name, x = faceCentre - 80, y = y, scale = 0.8, command = command,
        sound = "audio/sfx/menu/click_button.ogg", graphics = graphics,
        Text { name = name .. "_label", label = label, x = 0, y = 6, w = 160, h = 40, font = { "fonts/vagrounded.mvec", 30, white } },
    }
end
