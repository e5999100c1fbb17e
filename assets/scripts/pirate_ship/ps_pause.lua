-- The pause panel of this game window.
dofile('scripts/pause_panel.lua')('ps_panel_pause')
