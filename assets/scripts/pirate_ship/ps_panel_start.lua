-- The pirate ship's start panel: the restaurant's, in the ship's family.
dofile('scripts/restaurant_panel_kit.lua').Start("PS")
