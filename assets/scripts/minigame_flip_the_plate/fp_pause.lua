-- The pause panel of this game window.
dofile('scripts/pause_panel.lua')('fp_panel_pause')
