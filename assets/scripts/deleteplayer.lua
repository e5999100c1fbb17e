-- Asks before a player is deleted: Delete answers true, Keep (or Escape) nil.
local kFont = "fonts/vagrounded.mvec"
local kBrown = { 0.35, 0.2, 0.09, 1 }
local kWhite = { 1, 1, 1, 1 }

local function Graphics(colour)
    return { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down", "ui/button_" .. colour .. "_over",
             "ui/button_" .. colour .. "_disabled" }
end

MakeDialog {
    Bitmap { name = "panel", image = "chooseplayer/name_panel", x = 292, y = 150 },
    Text { name = "title", label = "deleteplayer_title", x = 368, y = 156, w = 280, h = 56, flags = kVAlignCenter,
        font = { kFont, 32, kWhite } },
    Text { name = "question", label = "#" .. GetString("deleteplayer_question", gDialogTable.name or ""), x = 322,
        y = 250, w = 380, h = 120, font = { kFont, 26, kBrown } },
    Button { name = "yes", x = 412, y = 438, graphics = Graphics("red"),
        Text { name = "label", label = "deleteplayer_yes", x = 0, y = 12, w = 200, h = 44, font = { kFont, 28, kWhite } },
    },
    Button { name = "no", x = 412, y = 510, default = true, cancel = true, graphics = Graphics("mint"),
        Text { name = "label", label = "deleteplayer_no", x = 0, y = 12, w = 200, h = 44, font = { kFont, 28, kWhite } },
    },
}

while true do
    local message = WaitForMessage()
    if message and message.type == kButtonPress and message.name == "yes" then
        CloseWindow(true)
        return
    elseif message and message.type == kButtonPress and message.name == "no" then
        CloseWindow()
        return
    end
end
