-- The game's main loop, run once at start-up: the title screen, and when it closes the game
-- quits.
return function()
    DoModal("scripts/title.lua")
    PostMessage(CreateNamedMessage(kQuitNow, "quit"))
end
