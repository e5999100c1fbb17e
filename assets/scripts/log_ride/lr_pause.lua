-- The pause panel of the restaurant's game window, with the ways to the map and the menu.
dofile('scripts/pause_panel.lua')('lr_panel_pause', 'LR')
