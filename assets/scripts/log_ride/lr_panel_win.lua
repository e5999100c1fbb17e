-- The panel after a won restaurant level: its text and the lamps; Next flies it out, and the
-- game goes on to what follows the level.
dofile('scripts/restaurant_panel_kit.lua').Win("LR")
