-- The pause panel of this game window.
dofile('scripts/pause_panel.lua')('stacker_panel_pause')
