-- The game's main loop, run once at start-up. Without a player the choice of player opens
-- first (with nobody to choose it goes straight to the name entry); then the main menu. The
-- menu's Quit ends the loop and the game quits. A menu taken down from outside (the loader's
-- way back to the main menu pops every dialog) opens again; a menu that never got to wait for
-- its buttons (a broken script) ends the game rather than opening again and again.
return function()
    while true do
        if GetNumUsers() == 0 then
            DoModal("scripts/chooseplayer.lua")
        end
        gMenuWaiting = false
        if DoModal("scripts/menu.lua") == "quit" or not gMenuWaiting then
            break
        end
    end
    PostMessage(CreateNamedMessage(kQuitNow, "quit"))
end
