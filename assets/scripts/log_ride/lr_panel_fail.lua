-- The panel after a lost restaurant level: its text and the lamps; Try again flies it out,
-- and the level starts again; Map and Menu fly it out, and the level is left for the map or
-- the main menu.
dofile('scripts/restaurant_panel_kit.lua').Fail("LR")
