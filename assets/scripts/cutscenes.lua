-- The comic cutscenes between the worlds: the cutscene window plays the scenes of the
-- blackboard's "current_cutscene", then takes the player on through the loader.
-- "NextCutscene()" moves to the next scene and "SkipCutscene()" leaves; a click on the comic
-- above the Skip bar (or Space) turns to the next scene, the Skip button (and Escape, which
-- presses it) leaves at once.
MakeDialog {
    CutsceneWindow {
        name = "cutscenes", x = 0, y = 0, w = 1024, h = 768,
    },
    -- Invisible, over the comic down to the Skip bar. A hovered button hears the pointer first
    -- wherever its rectangle reaches: lying under Skip, it would take Skip's clicks.
    Button { name = "next", x = 0, y = 0, w = 1024, h = 700,
        command = function() NextCutscene() end,
    },
    Button { name = "skip", x = 880, y = 714, scale = 0.65, cancel = true,
        sound = "audio/sfx/menu/click_button.ogg",
        command = function() SkipCutscene() end,
        graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over", "ui/button_mint_disabled" },
        Text { name = "label", label = "cutscene_skip", x = 0, y = 6, w = 130, h = 28,
            font = { "fonts/vagrounded.mvec", 22, { 1, 1, 1, 1 } } },
    },
}
RegisterHotkey(" ", "next")
