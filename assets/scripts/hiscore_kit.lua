-- The pieces the hiscores screen and the submission dialog are built from: their font and
-- colours, a text label and a button of the UI kit with its label, scaled together.
local kit = {
    face = "fonts/vagrounded.mvec",
    brown = Color(0x5A, 0x34, 0x18),
    white = { 1, 1, 1, 1 },
    center = 1, right = 2, vcenter = 4, nowrap = 16,
}

function kit.Label(name, label, x, y, w, h, size, colour, flags)
    return Text { name = name, label = label, x = x, y = y, w = w, h = h,
        flags = flags or (kit.center + kit.vcenter), font = { kit.face, size, colour or kit.brown } }
end

-- A red, mustard or mint button; `extra` adds to its table (a command, close, cancel).
function kit.Button(name, colour, label, x, y, scale, labelSize, extra)
    scale = scale or 1
    local button = { name = name, x = x, y = y, scale = scale,
        graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down",
                     "ui/button_" .. colour .. "_over" },
        Text { name = "label", label = label, x = 0, y = 12 * scale, w = 200 * scale, h = 44 * scale,
            flags = kit.center + kit.vcenter, font = { kit.face, labelSize or 28, kit.white } },
    }
    for key, value in pairs(extra or {}) do
        button[key] = value
    end
    return Button(button)
end

return kit
