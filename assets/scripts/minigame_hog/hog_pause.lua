-- The pause panel of this game window.
dofile('scripts/pause_panel.lua')('hog_panel_pause')
