-- The score submission dialog, opened with DisplayDialog { "scripts/submit.lua", medals = ... }:
-- an anonymous name, or an account with its password (the window fills a remembered password
-- in itself), and the choice to remember the login. The submit window sends the best score of
-- the current mode (or the medals alone), shows its progress and any error, and closes the
-- dialog with "qualified" or "success"; cancelling closes it with nothing.
local kit = dofile("scripts/hiscore_kit.lua")
local Label, KitButton = kit.Label, kit.Button
local kFace, kBrown, kWhite, kVCenter = kit.face, kit.brown, kit.white, kit.vcenter
local medalsMode = gDialogTable.medals == true
gDialogTable = {}

loadstring(GetLuaServerSubmitSetupVars(medalsMode))()

-- The entry fields while the player fills them in, the progress and the error while a
-- submission runs.
function SwitchModes(submitting)
    SetWindowVisible("entry", not submitting)
    SetWindowVisible("submitconnect", submitting)
    SetWindowVisible("submiterror", false)
    SetWindowVisible("submiterrorok", false)
end

local function Field(name, x, y, length, password)
    return Window { name = name .. "_frame", x = x, y = y, w = 320, h = 48,
        Bitmap { name = name .. "_back", image = "ui/textedit", x = 0, y = 0 },
        TextEdit { name = name, x = 14, y = 6, w = 292, h = 36, length = length, password = password,
            label = name == "nameedit" and gNameEdit or (name == "accountedit" and gAccountEdit or ""),
            flags = kVCenter, font = { kFace, 24, kBrown } },
    }
end

local function Send()
    SubmitToServer(GetLabel("nameedit"), GetLabel("accountedit"), GetLabel("passwordedit"),
        GetButtonToggleState("remember"), medalsMode)
end

local heading = medalsMode and GetString("submit_medals") or GetString("submit_score", gEligibleScore)

MakeDialog {
    Bitmap { name = "background", image = "hiscores/background", x = 0, y = 0 },
    SubmitWindow {
        name = "submitwindow", x = 232, y = 124, w = 560, h = 520,
        Bitmap { name = "panel", image = "hiscores/dialog", x = 0, y = 0 },
        Label("title", "submit_title", 20, 24, 512, 56, 34, kWhite),
        Window { name = "entry", x = 0, y = 0, w = 560, h = 520,
            Label("what", "#" .. heading, 30, 94, 492, 34, 24),
            Label("namehint", "submit_name", 30, 132, 492, 26, 20),
            Field("nameedit", 116, 160, 20, false),
            Label("accounthint", "submit_account", 30, 216, 492, 26, 20),
            Label("accountlabel", "submit_accountname", 30, 248, 150, 44, 20, kBrown, kVCenter),
            Field("accountedit", 190, 246, 30, false),
            Label("passwordlabel", "submit_password", 30, 304, 150, 44, 20, kBrown, kVCenter),
            Field("passwordedit", 190, 302, 30, true),
            Button { name = "remember", type = kToggle, x = 190, y = 360, on = gRemember,
                graphics = { "ui/checkbox_off", "ui/checkbox_on", "ui/checkbox_off", "ui/checkbox_on" } },
            Label("rememberlabel", "submit_remember", 240, 360, 290, 40, 20, kBrown, kVCenter),
            KitButton("submittoserver", "red", "submit_send", 60, 414, 1, 28, { command = Send }),
            KitButton("cancel", "mustard", "submit_cancel", 296, 414, 1, 28, { close = true, cancel = true }),
        },
        Label("submitconnect", "submit_connecting", 30, 200, 492, 60, 28),
        Label("submiterror", "", 40, 110, 472, 220, 24),
        -- Escape acknowledges the error as the button does.
        KitButton("submiterrorok", "mint", "submit_ok", 180, 400, 1, 28,
            { command = function() SwitchModes(false) end, cancel = true }),
    },
}
SwitchModes(false)
