-- The pause panel of this game window.
dofile('scripts/pause_panel.lua')('lr_panel_pause')
