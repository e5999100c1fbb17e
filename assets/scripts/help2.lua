-- Help page 2 of 4: a page of text in the help pages' frame.
local HelpPage = dofile("scripts/help_page.lua")
HelpPage(2, 4, {
    Text { name = "text", label = "help2_text", x = 110, y = 130, w = 804, h = 520,
           font = { "fonts/vagrounded.mvec", 28, { 0.35, 0.2, 0.09, 1 } } },
})
