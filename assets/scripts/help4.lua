-- Help page 4 of 4: the nine kinds of guests, standing happy in their colours (drawn by the
-- page's window from "customer<k>x"/"customer<k>y", their feet), each named below.
local HelpPage = dofile("scripts/help_page.lua")
-- The guests move on the game clock, which runs while no game is paused.
SetGamePause(false)
local feet = { { 160, 350 }, { 336, 350 }, { 512, 350 }, { 688, 350 }, { 864, 350 },
               { 248, 600 }, { 424, 600 }, { 600, 600 }, { 776, 600 } }
local guests = { name = "guests", x = 0, y = 0, w = 1024, h = 768 }
local contents = {
    Text { name = "text", label = "help4_text", x = 110, y = 112, w = 804, h = 70,
           font = { "fonts/vagrounded.mvec", 24, { 0.35, 0.2, 0.09, 1 } } },
}
for k, at in ipairs(feet) do
    guests["customer" .. k .. "x"] = at[1]
    guests["customer" .. k .. "y"] = at[2]
    table.insert(contents, Text { name = "name" .. k, label = "help4_customer" .. k,
                                  x = at[1] - 80, y = at[2] + 4, w = 160, h = 30,
                                  font = { "fonts/vagrounded.mvec", 22, { 0.35, 0.2, 0.09, 1 } } })
end
table.insert(contents, FHPanelHelp4(guests))
HelpPage(4, 4, contents)
