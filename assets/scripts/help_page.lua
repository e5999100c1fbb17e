-- The frame every help page shares: the park behind a big panel with the page's title, its
-- contents, and Back, Previous and Next below (the first page also opens the credits). A page returns "back" (to the screen that opened
-- the help) or "previous"; Next opens the following page over it, and Back there closes every
-- page.
local font = "fonts/vagrounded.mvec"

local function SmallButton(name, label, colour, centreX)
    return Button { name = name, x = centreX - 75, y = 691, scale = 0.75,
                    cancel = name == "back",
                    graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down",
                                 "ui/button_" .. colour .. "_over" },
        Text { name = name .. "_label", label = label, x = 0, y = 9, w = 150, h = 33,
               font = { font, 24, { 1, 1, 1, 1 } } },
    }
end

return function(page, lastPage, contents)
    local dialog = {
        Bitmap { name = "background", image = "pirate_ship/background", x = 0, y = 0 },
        Bitmap { name = "panel", image = "help/panel", x = 42, y = 20 },
        -- The title's box is the ribbon's flat part.
        Text { name = "title", label = "help" .. page .. "_title", x = 306, y = 30, w = 404, h = 50,
               font = { font, 36, { 1, 1, 1, 1 } } },
        SmallButton("back", "back", "mint", 90),
    }
    if page > 1 then
        table.insert(dialog, SmallButton("previous", "help_previous", "mustard", 770))
    else
        table.insert(dialog, SmallButton("credits", "help_credits", "mustard", 512))
    end
    if page < lastPage then
        table.insert(dialog, SmallButton("next", "help_next", "red", 934))
    end
    for _, window in ipairs(contents) do
        table.insert(dialog, window)
    end
    MakeDialog(dialog)

    while true do
        local message = WaitForMessage()
        if message and message.type == kButtonPress then
            if message.name == "back" then
                CloseWindow("back")
                return "back"
            elseif message.name == "credits" then
                DoModal("scripts/credits.lua")
            elseif message.name == "previous" then
                CloseWindow("previous")
                return "previous"
            elseif message.name == "next" then
                if DoModal("scripts/help" .. (page + 1) .. ".lua") == "back" then
                    CloseWindow("back")
                    return "back"
                end
            end
        end
    end
end
