-- What the player screens share: the game's font and colours, the UI kit's buttons with a
-- label from the string table, and the small panel with its title on the ribbon that the name
-- entry and the question before a delete stand on, over the screen behind dimmed.
local kit = { font = "fonts/vagrounded.mvec", brown = { 0.35, 0.2, 0.09, 1 }, white = { 1, 1, 1, 1 } }

-- A kit button in the colour ("red", "mustard" or "mint") labelled with the text of the key;
-- the table holds the button's own keys.
function kit.Button(colour, key, t)
    t.graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down",
                   "ui/button_" .. colour .. "_over", "ui/button_" .. colour .. "_disabled" }
    t[#t + 1] = Text { name = "label", label = key, x = 0, y = 12, w = 200, h = 44, font = { kit.font, 28, kit.white } }
    return Button(t)
end

-- The dimmed screen a dialog stands on: whatever lies behind it is out of play.
function kit.Dim()
    return Bitmap { name = "dim", image = "ui/dim", x = 0, y = 0 }
end

-- The small panel in the middle of the screen, titled with the text of the key on the ribbon
-- (the title's box is the ribbon's flat part).
function kit.Panel(titleKey)
    return Group {
        kit.Dim(),
        Bitmap { name = "panel", image = "chooseplayer/name_panel", x = 296, y = 150 },
        Text { name = "title", label = titleKey, x = 380, y = 156, w = 264, h = 56, flags = kVAlignCenter,
            font = { kit.font, 32, kit.white } },
    }
end

return kit
