-- The pirate ship's fail panel: the restaurant's, in the ship's family.
dofile('scripts/restaurant_panel_kit.lua').Fail("PS")
