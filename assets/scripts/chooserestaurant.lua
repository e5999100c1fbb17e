-- The world map: the park with its six restaurants, the chosen world's ten level markers on
-- the trail panel, the current level's best score and lost customers, and the buttons that
-- start the level casual or expert or go back to the menu. The map window builds the level
-- markers from the graphics tables below and calls SelectCafe when it has made them. Every
-- button acts through its command, so the screen works however it was opened (as a dialog or
-- by the loader in place of its own screen).

-- Level marker pictures of each world: off, on, hovered, hovered while on (radio buttons);
-- a locked marker is a push button with one picture.
local function MarkerGraphics(world, kind)
    local base = "map/marker_" .. world .. "_" .. kind .. "_"
    return { base .. "off", base .. "on", base .. "over", base .. "onover" }
end
for world = 1, 6 do
    _G["MapGoalButtonGraphics" .. world] = MarkerGraphics(world, "goal")
    _G["MapExpertButtonGraphics" .. world] = MarkerGraphics(world, "expert")
    _G["MapLockedButtonGraphics" .. world] = { "map/marker_locked", "map/marker_locked", "map/marker_locked" }
end

local kOutline = "<outline color='3b2314' size='3'>"

-- The level number on a marker (a label starting with "#" is shown as it is).
function CreateMapRadioButtonText(text)
    return Text { name = "label", label = "#<center>" .. kOutline .. text .. "</outline></center>",
        x = 0, y = 15, w = 64, h = 32, font = { "fonts/vagrounded.mvec", 24, { 1, 1, 1, 1 } } }
end

-- The map's choice of world, also from a click on a world's area: the area's frame and the
-- world's markers.
function SelectCafe(world)
    SetButtonToggleState("world" .. world, true)
    ChooseRestaurant(world)
end

-- The six areas of the park; a world beyond the highest level reached lies under a padlock and
-- names itself while the pointer is over it (its name is on the button's hovered layer).
local kAreas = { { 12, 76 }, { 347, 76 }, { 682, 76 }, { 12, 314 }, { 347, 314 }, { 682, 314 } }
local function OpenWorlds()
    local begun = GetHighLevelNum() - 1
    if begun < 0 then
        begun = 0
    end
    local open = (begun - begun % 10) / 10 + 1
    return open < 6 and open or 6
end
local function WorldArea(world)
    local x, y = kAreas[world][1], kAreas[world][2]
    if world > OpenWorlds() then
        return Button { name = "world" .. world, x = x, y = y, type = kPush,
            graphics = { "map/zone_locked", "map/zone_locked", "map/zone_locked" },
            SelectLayer(2),
            Text { name = "locked_name", label = "#" .. GetString("map_locked_world", GetString("cafe_" .. world .. "_name")),
                x = 15, y = 156, w = 300, h = 72, font = { "fonts/vagrounded.mvec", 22, { 1, 0.96, 0.84, 1 } } },
        }
    end
    return Button { name = "world" .. world, x = x, y = y, type = kRadio,
        sound = "audio/sfx/menu/click_button.ogg",
        graphics = { "map/zone_off", "map/zone_on", "map/zone_over", "map/zone_onover" },
        command = function() SelectCafe(world) end }
end

-- Escape presses the cancel button.
local function BarButton(name, colour, x, label, command, cancel)
    return Button { name = name, x = x, y = 694, scale = 0.65, cancel = cancel, command = command,
        sound = "audio/sfx/menu/click_button.ogg",
        graphics = { "ui/button_" .. colour .. "_up", "ui/button_" .. colour .. "_down",
                     "ui/button_" .. colour .. "_over", "ui/button_" .. colour .. "_disabled" },
        Text { name = "label", label = label, x = 0, y = 6, w = 130, h = 28,
            font = { "fonts/vagrounded.mvec", 22, { 1, 1, 1, 1 } } },
    }
end

-- A text and its shadow two pixels down and right.
local function ShadowedText(name, x, y, w, h, size, colour)
    return Group {
        Text { name = name .. "_shadow", x = x + 2, y = y + 2, w = w, h = h, flags = kHAlignCenter,
            font = { "fonts/vagrounded.mvec", size, { 0.23, 0.14, 0.08, 1 } } },
        Text { name = name, x = x, y = y, w = w, h = h, flags = kHAlignCenter,
            font = { "fonts/vagrounded.mvec", size, colour } },
    }
end

local kCream = { 1, 0.96, 0.84, 1 }
local kMarkersX = { 60, 154, 248, 342, 436, 530, 624, 718, 812, 906 }

MakeDialog {
    Map { name = "map", x = 0, y = 0, w = 1024, h = 768,
        bx1 = kMarkersX[1], bx2 = kMarkersX[2], bx3 = kMarkersX[3], bx4 = kMarkersX[4], bx5 = kMarkersX[5],
        bx6 = kMarkersX[6], bx7 = kMarkersX[7], bx8 = kMarkersX[8], bx9 = kMarkersX[9], bx10 = kMarkersX[10],
        by1 = 567, by2 = 593, by3 = 567, by4 = 593, by5 = 567, by6 = 593, by7 = 567, by8 = 593, by9 = 567, by10 = 593,
        fire_off_x = -4, fire_off_y = -44,

        -- The open worlds form one radio group: choosing one unframes the others.
        Window { name = "worlds", x = 0, y = 0, w = 1024, h = 560,
            BeginGroup(), WorldArea(1), WorldArea(2), WorldArea(3), WorldArea(4), WorldArea(5), WorldArea(6),
        },
        AnimBitmap { name = "smoke", x = 855, y = 14 },
        ShadowedText("cafe_name_st", 312, 16, 400, 40, 32, { 1, 1, 1, 1 }),
        ShadowedText("mode_name", 186, 708, 256, 34, 24, kCream),
        ShadowedText("bestscore", 456, 690, 256, 30, 20, kCream),
        ShadowedText("customerslost", 456, 722, 256, 30, 20, kCream),
        BlinkBitmap { name = "glow", image = "map/glow", alpha = true, x = 704, y = 667,
            min_alpha = 0.3, max_alpha = 1, min_time = 2, max_time = 2 },
        BarButton("back", "mint", 25, "back", function() CloseWindow("back") end, true),
        BarButton("casual", "mustard", 735, "map_casual", function() SetDifficulty(0) end),
        BarButton("expert", "red", 875, "map_expert", function() SetDifficulty(1) end),
        AnimBitmap { name = "fire", x = 0, y = 0 },
    },
}
