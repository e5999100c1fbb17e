-- The panel after a lost restaurant level: its text and the lamps; Try again flies it out,
-- and the level starts again.
dofile('scripts/restaurant_panel_kit.lua').Fail("LR")
