-- The pause panel of this game window.
dofile('scripts/pause_panel.lua')('ua_panel_pause')
