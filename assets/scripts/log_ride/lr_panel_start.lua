-- The panel before a restaurant level: the level's introduction beside the winking heroine.
-- Start flies the panel out, and the game runs once it has gone.
dofile('scripts/restaurant_panel_kit.lua').Start("LR")
