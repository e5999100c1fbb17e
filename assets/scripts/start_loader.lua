-- The start-up loading dialog of the main menu: it loads the menu's pictures, asks the menu to
-- build its scenes and closes.
MakeDialog {
    StartLoader {
        name = "start_loader", x = 0, y = 0, w = 1024, h = 768,
        progress_pos_x = 512, progress_pos_y = 600,
        Text { name = "loading_label", label = "loading",
            x = 312, y = 520, w = 400, h = 44, font = { "fonts/vagrounded.mvec", 30, { 1, 0.957, 0.839, 1 } } },
    },
}
