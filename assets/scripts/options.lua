-- The options dialog over the screen that opened it, which lies dimmed behind: the effects and
-- music volumes, mute, voices and full screen. Dragging a slider is heard at once; OK stores
-- the volumes and closes, Escape (or the close knob) closes and keeps the stored volumes. The
-- check boxes act at once through the settings. The panel says which is which: the volumes
-- stand over the line that tells of OK, the check boxes below it.
local brown = { 0.35, 0.2, 0.09, 1 }
local font = "fonts/vagrounded.mvec"

-- A slider's label on its own line, the slider below it, clear of the next label.
local function VolumeSlider(name, label, top)
    return Text { name = name .. "_label", label = label, x = 362, y = top, w = 300, h = 30,
                  font = { font, 22, brown } },
        Slider { name = name, x = 362, y = top + 32, w = 300, h = 44,
                 railtop = "options/rail_start", railmid = "options/rail_mid", railbot = "options/rail_end",
                 sliderimage = "ui/slider_thumb", sliderrollimage = "ui/slider_thumb" }
end

local function CheckBox(name, label, x, action)
    return Button { name = name, x = x, y = 440, type = 1, command = action,
                    graphics = { "ui/checkbox_off", "ui/checkbox_on", "ui/checkbox_off", "ui/checkbox_on" } },
        Text { name = name .. "_label", label = label, x = x + 46, y = 446, w = 120, h = 32,
               font = { font, 22, brown } }
end

local effectsLabel, effectsSlider = VolumeSlider("sfxlevelslider", "options_sfx", 218)
local musicLabel, musicSlider = VolumeSlider("musiclevelslider", "options_music", 304)
local muteBox, muteLabel = CheckBox("mutebox", "options_mute", 268, function() ToggleSoundMute() end)
local voiceBox, voiceLabel = CheckBox("voicebox", "options_voice", 430, function() ToggleVoiceover() end)
local fullBox, fullLabel = CheckBox("fullscreen", "options_fullscreen", 592, function() ToggleFullScreen() end)

MakeDialog {
    OptionsWindow { name = "options", x = 0, y = 0, w = 1024, h = 768,
        Bitmap { name = "dim", image = "ui/dim", x = 0, y = 0 },
        Bitmap { name = "panel", image = "options/panel", x = 232, y = 150 },
        Text { name = "title", label = "options_title", x = 372, y = 160, w = 272, h = 50,
               font = { font, 36, { 1, 1, 1, 1 } } },
        Button { name = "close", x = 726, y = 194, close = true, cancel = true,
                 graphics = { "options/close", "options/close", "options/close" } },
        effectsLabel, effectsSlider, musicLabel, musicSlider,
        Text { name = "volumes_note", label = "options_volumes_note", x = 282, y = 390, w = 460, h = 26,
               font = { font, 18, brown } },
        muteBox, muteLabel, voiceBox, voiceLabel, fullBox, fullLabel,
        Button { name = "ok", x = 412, y = 528, close = true, default = true, command = function() SaveVolumes() end,
                 graphics = { "ui/button_red_up", "ui/button_red_down", "ui/button_red_over" },
            Text { name = "ok_label", label = "options_ok", x = 0, y = 12, w = 200, h = 44,
                   font = { font, 30, { 1, 1, 1, 1 } } },
        },
    },
}
