-- Asks before a player is deleted: Delete answers true, Keep (or Escape) nil. The question
-- stands in the middle of the space between the ribbon and the buttons.
local kit = dofile("scripts/player_kit.lua")

MakeDialog {
    kit.Panel("deleteplayer_title"),
    Text { name = "question", label = "#" .. GetString("deleteplayer_question", gDialogTable.name or ""), x = 337,
        y = 222, w = 350, h = 204, flags = kVAlignCenter, font = { kit.font, 26, kit.brown } },
    kit.Button("red", "deleteplayer_yes", { name = "yes", x = 412, y = 438 }),
    kit.Button("mint", "deleteplayer_no", { name = "no", x = 412, y = 510, default = true, cancel = true }),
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
