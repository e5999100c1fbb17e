-- The pirate ship's win panel: the restaurant's, in the ship's family.
dofile('scripts/restaurant_panel_kit.lua').Win("PS")
