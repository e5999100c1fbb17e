-- The upgrade shop between story levels. The shop window ("SHShopLoop") draws the world's
-- dimmed restaurant and the strip of upgrade buttons itself; this script gives it the children
-- it looks up: the description and cash texts, the arrows that roll the strip (with the plain
-- panels that stand in their place when the strip fits), the buttons that leave and the
-- tutorial panel of the first visit. A click on an upgrade opens "scripts/sh_panel_buy.lua".
local font = "fonts/vagrounded.mvec"
local kCream = { 1, 0.96, 0.84, 1 }
local kBrown = { 0.48, 0.29, 0.13, 1 }

local function Arrow(name, x, command)
    return Button { name = name, x = x, y = 603, sound = "audio/sfx/menu/click_button.ogg", command = command,
        graphics = { "ui/scroll_" .. (name == "left_arrow" and "left" or "right"),
                     "ui/scroll_" .. (name == "left_arrow" and "left" or "right"),
                     "ui/scroll_" .. (name == "left_arrow" and "left" or "right"),
                     "ui/buttons/shop_arrow_off" } }
end

local function LeaveButton(name, colour, x, y, label, command)
    return Button { name = name, x = x, y = y, scale = 0.75, command = command,
        sound = "audio/sfx/menu/click_button.ogg",
        graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down",
                     "ui/button_" .. colour .. "_over", "ui/button_" .. colour .. "_disabled" },
        Text { name = "label", label = label, x = 0, y = 6, w = 150, h = 34, font = { font, 24, { 1, 1, 1, 1 } } },
    }
end

MakeDialog {
    SHShopLoop { name = "shop", x = 0, y = 0, w = 1024, h = 768,
        Text { name = "cash", x = 700, y = 578, w = 300, h = 34, flags = kHAlignCenter, font = { font, 26, kCream } },
        Text { name = "description", x = 700, y = 614, w = 300, h = 76, flags = kHAlignCenter,
            font = { font, 18, kCream } },
        Window { name = "left_arrow_panel", x = 18, y = 603, w = 44, h = 44,
            Bitmap { name = "left_arrow_off", image = "ui/buttons/shop_arrow_off", x = 0, y = 0 } },
        Window { name = "right_arrow_panel", x = 640, y = 603, w = 44, h = 44,
            Bitmap { name = "right_arrow_off", image = "ui/buttons/shop_arrow_off", x = 0, y = 0 } },
        Arrow("left_arrow", 18, function() RollLeft() end),
        Arrow("right_arrow", 640, function() RollRight() end),
        LeaveButton("tomainmenu", "mustard", 704, 700, "shop_tomainmenu", function() ToMenu() end),
        LeaveButton("continue", "red", 862, 700, "shop_continue", function() ToGame() end),
        -- The hint fits its text, its buttons under the last line; the card's shadow on the
        -- right takes room from the text's margin there, so as much cream shows on either side.
        SHPanelTutorial { name = "fhpaneltutorialsh", x = 0, y = 0, w = 1024, h = 768,
            hint_stretch = { 40, 40, 360, 180 },
            Bitmap { name = "hintsh", image = "shop/hint_panel", x = 0, y = 0,
                Text { name = "tutorialtext", x = 24, y = 24, w = 344, h = 120, font = { font, 20, kBrown } },
                Button { name = "skip_frame", x = 210, y = 156, scale = 0.7, command = function() SkipSHFrame() end,
                    sound = "audio/sfx/menu/click_button.ogg",
                    graphics = { "ui/button_mint_up", "ui/button_mint_down", "ui/button_mint_over",
                                 "ui/button_mint_disabled" },
                    Text { name = "label", label = "shop_tutorial_next", x = 0, y = 6, w = 140, h = 30,
                        font = { font, 22, { 1, 1, 1, 1 } } } },
                Button { name = "skip_tutorial", x = 40, y = 156, scale = 0.7, command = function() SkipSHTutorial() end,
                    sound = "audio/sfx/menu/click_button.ogg",
                    graphics = { "ui/button_mustard_up", "ui/button_mustard_down", "ui/button_mustard_over" },
                    Text { name = "label", label = "shop_tutorial_skip", x = 0, y = 6, w = 140, h = 30,
                        font = { font, 22, { 1, 1, 1, 1 } } } },
            },
        },
    },
}
