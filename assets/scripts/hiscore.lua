-- The hiscores screen: the hiscore window shows ten rows of the player's local table of the
-- current story mode or of a table fetched from the hiscore server, with the mode arrows, the
-- server's categories and scrolling; the buttons below switch between the local and the
-- global tables, send the player's best score and go back. The window calls UpdateButtons
-- whenever its state changes. The columns are headed; a table without rows says so. Privacy
-- opens the policy in the browser and says on the screen when no browser could be opened.
local kit = dofile("scripts/hiscore_kit.lua")
local Label, KitButton = kit.Label, kit.Button
local kBrown, kWhite = kit.brown, kit.white
local kRight, kVCenter, kNoWrap = kit.right, kit.vcenter, kit.nowrap
local kHeadingTop, kRowTop, kRowHeight = 184, 212, 32

function UpdateButtons()
    local state = HSGetState()
    local tableShown = state == 0 or state == 4
    SetWindowVisible("gamemodeleft", tableShown)
    SetWindowVisible("gamemoderight", tableShown)
    SetWindowVisible("categoryleft", state == 4)
    SetWindowVisible("categoryright", state == 4)
    SetWindowVisible("view", state ~= 1 and state ~= 2)
    SetWindowVisible("viewlocal", state ~= 0)
    SetWindowVisible("submit", tableShown and not IsEnabled(kHiscoreLocalOnly) and EligibleScoreAvailable())
end

local function Arrow(name, direction, x, y, scale)
    return Button { name = name, x = x, y = y, scale = scale or 1, graphics = { "ui/scroll_" .. direction } }
end

local rows = {}
for i = 1, 10 do
    local y = kRowTop + (i - 1) * kRowHeight
    table.insert(rows, Label(tostring(i), "", 176, y, 64, kRowHeight, 24, kBrown, kRight + kVCenter))
    table.insert(rows, Bitmap { name = "p1_" .. i, image = "hiscores/unsubmitted", x = 248, y = y + 3 })
    table.insert(rows, Label("name" .. i, "", 284, y, 340, kRowHeight, 24, kBrown, kVCenter + kNoWrap))
    table.insert(rows, Label("score" .. i, "", 624, y, 150, kRowHeight, 24, kBrown, kRight + kVCenter))
end

MakeDialog {
    Bitmap { name = "background", image = "hiscores/background", x = 0, y = 0 },
    HiscoreWindow {
        name = "hiscores", x = 0, y = 0, w = 1024, h = 768,
        Bitmap { name = "board", image = "hiscores/board", x = 132, y = 6 },
        Label("local", "hiscore_local", 172, 30, 680, 48, 36),
        Label("global", "hiscore_global", 172, 30, 680, 48, 36),
        Label("topplayers", "hiscore_topplayers", 172, 30, 680, 48, 36),
        Arrow("gamemodeleft", "left", 190, 86),
        Label("gamemode", "", 250, 84, 524, 48, 30, kWhite),
        Arrow("gamemoderight", "right", 790, 86),
        Arrow("categoryleft", "left", 196, 136, 0.75),
        Label("category", "", 250, 134, 524, 36, 24, kBrown),
        Arrow("categoryright", "right", 795, 136, 0.75),
        Label("heading_rank", "hiscore_heading_rank", 176, kHeadingTop, 64, 28, 18, kBrown, kRight + kVCenter),
        Label("heading_name", "hiscore_heading_name", 284, kHeadingTop, 340, 28, 18, kBrown, kVCenter + kNoWrap),
        Label("heading_score", "hiscore_heading_score", 624, kHeadingTop, 150, 28, 18, kBrown, kRight + kVCenter),
        Group(rows),
        Label("empty", "hiscore_empty", 200, 300, 624, 100, 26),
        Arrow("scrollup", "up", 794, 214),
        Arrow("scrolldown", "down", 794, 484),
        Label("server", "hiscore_server", 172, 320, 680, 60, 28),
        Label("error", "", 200, 290, 624, 120, 26),
        Label("info", "hiscore_info", 172, 564, 680, 30, 20),
        Bitmap { name = "eligibleasterisk", image = "hiscores/unsubmitted", x = 196, y = 531 },
        Label("eligible", "hiscore_eligible", 232, 534, 600, 32, 20, kBrown, kVCenter),
        Label("yourrank", "", 172, 534, 680, 32, 24),
        Label("yourrankglobalinfo", "hiscore_globalinfo", 172, 534, 680, 32, 20),
        Label("congratulations", "hiscore_congratulations", 172, 564, 680, 30, 20),
        Label("dnq", "hiscore_dnq", 172, 564, 680, 30, 20),
        KitButton("viewlocal", "mustard", "hiscore_viewlocal", 224, 658, 1, 28),
        KitButton("submit", "red", "hiscore_submit", 437, 666, 0.75, 22),
        KitButton("view", "mint", "hiscore_view", 600, 658, 1, 28),
    },
    KitButton("back", "red", "back", 15, 691, 0.75, 22, { cancel = true }),
    KitButton("privacy", "mint", "hiscore_privacy", 874, 695, 0.7, 20),
    Label("privacy_note", "", 180, 728, 680, 36, 18, kWhite),
}
SetWindowVisible("privacy_note", false)

while true do
    local message = WaitForMessage()
    if message and message.type == kButtonPress then
        if message.name == "back" then
            CloseWindow()
            return
        elseif message.name == "submit" then
            local result = DisplayDialog { "scripts/submit.lua" }
            if result then
                SubmissionDone(result == "qualified")
            end
        elseif message.name == "privacy" then
            local opened = LaunchPrivacyPolicy()
            SetLabel("privacy_note", GetString(opened and "hiscore_privacy_opening" or "hiscore_privacy_failed"))
            SetWindowVisible("privacy_note", true)
        end
    end
end
