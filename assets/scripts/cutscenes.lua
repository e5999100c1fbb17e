-- The comic cutscenes between the worlds: the cutscene window plays the scenes of the
-- blackboard's "current_cutscene", then takes the player on through the loader.
-- "NextCutscene()" moves to the next scene and "SkipCutscene()" leaves.
MakeDialog {
    CutsceneWindow {
        name = "cutscenes", x = 0, y = 0, w = 1024, h = 768,
    },
}
