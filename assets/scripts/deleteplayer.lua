-- Asks before a player is deleted: Delete answers true, Keep (or Escape) nil.
local kit = dofile("scripts/player_kit.lua")

MakeDialog {
    kit.Panel("deleteplayer_title"),
    Text { name = "question", label = "#" .. GetString("deleteplayer_question", gDialogTable.name or ""), x = 322,
        y = 250, w = 380, h = 120, font = { kit.font, 26, kit.brown } },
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
