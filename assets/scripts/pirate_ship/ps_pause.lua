-- The pause panel of the pirate ship's game window, with the ways to the map and the menu.
dofile('scripts/pause_panel.lua')('ps_panel_pause', 'PS')
