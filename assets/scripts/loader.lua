-- The loading screen between screens: black, the game's name and the progress bar. The
-- loader window loads the next scene and starts its screen when the bar is full.
MakeDialog {
    Loader {
        name = "loader", x = 0, y = 0, w = 1024, h = 768,
        progress_pos_x = 512, progress_pos_y = 600,
        Text { name = "loading_label", label = "loading",
            x = 312, y = 520, w = 400, h = 44, font = { "fonts/vagrounded.mvec", 30, { 1, 0.957, 0.839, 1 } } },
    },
}
