-- The screen library: run once in the window script before any game script (chunk name
-- "gScreenInit"). Constants of every screen script, windows described by tables (MakeDialog
-- with type functions such as Window{...}), styles, and the modal flow: a screen coroutine
-- opens a dialog with DoModal, which pushes a modal window, runs the dialog's file and waits
-- until that window closes. Messages and commands that arrive while the coroutine is busy wait
-- in gMessageQueue and gCommandQueue (filled by the engine), both taken from their ends.

-- ---- constants ----
kHAlignLeft, kHAlignCenter, kHAlignRight = 0, 1, 2
kVAlignTop, kVAlignCenter, kVAlignBottom = 0, 4, 8
kNoWrap = 16
kPush, kToggle, kRadio = 0, 1, 2
kAllLayers = -1
kCenter = 80000
kMax = 160000
kDefault = 128
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter

local messageTypes = { "kGeneric", "kCloseWindow", "kDefaultAction", "kButtonPress", "kPressAnyKey",
    "kQuitNow", "kModalClosed", "kTextEditChanged", "kCommandOnly", "kSliderValChanged", "kSliderMouseUp",
    "kSliderPageUp", "kSliderPageDown", "kLowMemoryWarning" }
for i, name in ipairs(messageTypes) do
    _G[name] = i - 1
end
kUserMessageBase = 1000
kTimePause, kTimeDefault = -1, -2

kCmdLine = "cmdline"
kLevel = "level"
kSubLevel = "sublevel"
kPause = "pause"
kMute = "mute"
kBreakNow = "breaknow"
kScore = "score"
kGameMode = "gamemode"
kGameOver = "gameover"
kRestartButton = "restartbutton"
kSystemMode = "systemmode"
kMaxLevel = "maxlevel"
kCheatMode = "cheatmode"
kComputerId = "computerid"
kInstallKey = "installkey"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"

-- ---- state ----
gReturnValue = nil
gDeferredCommand = nil
gMessageQueue = {}
gCommandQueue = {}
gClosedWindows = {}
gCurrentDefaultStyle = {}
gDialogTable = {}
gBeginGroup = 0
gParent = {}
idtable = {}
gCurID = 100
gAnimData = {}

-- ---- window description ----
function Creating(type, table) end
function CustomCreator(s) end

function DoWindow(t)
    t.beginGroup = gBeginGroup
    gBeginGroup = 0
    -- A table of an unknown type creates no window: its children are skipped rather than
    -- built into (and renaming) the enclosing window.
    if GenericCreate(t) then
        MakeDialog(t)
        PopWindow()
    end
end

function MakeDialog(t)
    local style = gCurrentDefaultStyle
    if t.name and t.name ~= "" then
        SetWindowName(t.name)
    end
    for _, command in ipairs(t) do
        command()
    end
    typename = t.typename
    gCurrentDefaultStyle = style
    if typename then
        PostCreate(t, typename)
    end
end

function Group(t) return function() MakeDialog(t) end end
function FitToChildren() return function() DoFitToChildren() end end
function SelectLayer(layer) return function() DoSelectLayer(layer) end end
function SetBeginGroup() gBeginGroup = 1 end
function BeginGroup() return SetBeginGroup end
function SetDefault(x) return function() end end
function SetFocus(name) RealSetFocus(name) end

function DistributeX(n)
    divisor = n + 1
    d = {}
    for i = 1, n do
        d[i] = i / divisor * gDialogWidth
    end
    return d
end

function DistributeY(n)
    local t = {}
    for i = 1, n do
        t[i] = i / (n + 1) * gDialogHeight
    end
    return t
end

function Color(r, g, b, a) return { r / 255, g / 255, b / 255, (a or 255) / 255 } end
function FColor(r, g, b, a) return { r, g, b, a or 1 } end

function Push(w) table.insert(gParent, 1, w) end
function Pop() return table.remove(gParent, 1) end

-- ---- styles ----
function SetDefaultStyle(style) gCurrentDefaultStyle = style end
function SetStyle(style) return function() SetDefaultStyle(style) end end

function AppendStyle(style)
    return function()
        style.parent = gCurrentDefaultStyle
        gCurrentDefaultStyle = style
    end
end

function ModifyStyle(style)
    return function()
        for k, v in pairs(style) do
            gCurrentDefaultStyle[k] = v
        end
    end
end

function PopStyle()
    return function()
        if gCurrentDefaultStyle.parent then
            gCurrentDefaultStyle = gCurrentDefaultStyle.parent
        end
    end
end

function GetTag(t, tag, traverse)
    if t[tag] ~= nil then
        return t[tag]
    end
    if not traverse then
        return GetTag(gCurrentDefaultStyle, tag, true)
    end
    if t.parent then
        return GetTag(t.parent, tag, true)
    end
    return nil
end

-- ---- messages and the modal flow (inside the screen coroutine) ----
function Yield(...) return coroutine.yield(...) end
function ReadFile(file) return dofile(file) end

function WaitForMessage(delay, deferQueue)
    if not deferQueue and #gMessageQueue > 0 then
        message = table.remove(gMessageQueue)
        return message
    end
    local msg, command = HandleGetMessage(delay)
    if command then
        gYieldResult = command()
        return WaitForMessage(delay, deferQueue)
    end
    if #gCommandQueue > 0 then
        local queued = table.remove(gCommandQueue)
        gYieldResult = queued()
        if msg then
            table.insert(gMessageQueue, msg)
        end
        return WaitForMessage(delay, deferQueue)
    end
    return msg
end

function FlushMessages()
    while HandleGetMessage(1) do end
    gCommandQueue = {}
    gMessageQueue = {}
end

function WaitForCloseMessage(id)
    while true do
        local msg = WaitForMessage()
        if msg then
            gLastMessage = msg
            if msg.type == kModalClosed then
                if msg.name == id then
                    return
                end
                gClosedWindows[msg.name] = true
            end
        end
        if gClosedWindows[id] then
            gClosedWindows[id] = nil
            return
        end
    end
end

-- Loads a screen file before anything is pushed: a missing file or a syntax error is reported
-- and the caller's screen stays.
local function LoadScreen(file)
    local chunk, message = loadfile(file)
    if not chunk then
        _ALERT(tostring(message))
    end
    return chunk
end

-- Runs a loaded screen file in the modal window id; a runtime error is reported and pops that
-- window again. True when the file ran.
local function RunScreen(chunk, id)
    local ok, message = pcall(chunk)
    if not ok then
        _ALERT(tostring(message))
        if id then
            PopModal(id)
        end
    end
    return ok
end

function DoModal(file)
    local chunk = LoadScreen(file)
    if not chunk then
        return nil
    end
    local id = PushModal(file)
    if not RunScreen(chunk, id) then
        return nil
    end
    DoFitToChildren()
    WaitForCloseMessage(id)
    local value = gReturnValue
    gReturnValue = nil
    return value
end

function DisplayDialog(t)
    local script = t[1]
    if script == nil or script == "" then
        DebugOut("DisplayDialog called with empty script; aborting")
        return
    end
    local chunk = LoadScreen(script)
    if not chunk then
        return nil
    end
    local id = PushModal(script)
    gDialogTable = t
    if not RunScreen(chunk, id) then
        return nil
    end
    WaitForCloseMessage(id)
    local value = gReturnValue
    gReturnValue = nil
    return value
end

function DoMainWindow(file)
    local chunk = LoadScreen(file)
    if not chunk then
        return
    end
    local id = PushModal(file)
    local depth = GetWindowDepth()
    if not RunScreen(chunk, id) then
        return
    end
    DoFitToChildren()
    repeat
        gLastMessage = WaitForMessage()
    until GetWindowDepth() < depth
end

-- The same modal window gets the new screen; a file that does not load leaves the old one.
function SwapToModal(file)
    local chunk = LoadScreen(file)
    if not chunk then
        return
    end
    ClearModalChildren()
    RunScreen(chunk)
    DoFitToChildren()
end

function Pause(ms, waitForKey)
    waitForKey = waitForKey or false
    local finish = GetTimer() + ms
    while GetTimer() < finish do
        local msg = WaitForMessage(finish - GetTimer(), true)
        if msg then
            if waitForKey and msg.type == kPressAnyKey then
                return
            end
            table.insert(gMessageQueue, msg)
        end
    end
end

function ModalReturn(value) gReturnValue = value end

function CloseWindow(value)
    PostMessage(CreateCloseMessage())
    if value ~= nil then
        ModalReturn(value)
    end
end

function PopModal(r) DoPopModal(r) end

-- ---- movies: run outside the coroutine through gDeferredCommand ----
local function Deferred(f)
    gDeferredCommand = f
    return Yield()
end

function StartMovie(movie, translate, allowinput)
    DebugOut("StartMovie: Movie:" .. tostring(movie) .. " Translate:" .. tostring(translate) .. "  AllowInput:"
        .. tostring(allowinput))
    local result = Deferred(function() return _StartMovie(movie, translate, allowinput) end)
    DebugOut("StartMovie xResult = " .. tostring(result))
    return result
end

function IsMoviePlaying() return Deferred(function() return _IsMoviePlaying() end) end
function SetMovieVariable(name, value) return Deferred(function() return _SetMovieVariable(name, value) end) end
function GetMovieVariable(name, default) return Deferred(function() return _GetMovieVariable(name, default) end) end

function DisplaySplash(movie, picture, ms)
    local id = PushModal("DisplaySplash")
    local translate = GetTag({}, "translate") or false
    local allowInput = GetTag({}, "allowInput") or false
    local disableAbort = GetTag({}, "disableAbort") or false
    inMovie = StartMovie(movie, translate, allowInput)
    local finish = GetTimer() + ms
    if not inMovie then
        local overlay = GetTag({}, "splashoverlay") or Group({})
        if not picture then
            -- Nothing to show: the splash layer goes again rather than covering the screen.
            PopModal(id)
            return
        end
        MakeDialog({ Bitmap({ name = "splashimage", image = picture, autoscale = true, overlay }) })
        UpdateWindow()
        Pause(50)
        UpdateWindow()
        Pause(50)
    end
    if inMovie or ImageLoaded("splashimage") then
        while true do
            local msg = WaitForMessage(1)
            if not inMovie and GetTimer() > finish then
                DebugOut("timeout!")
                break
            end
            if msg then
                if msg.type == kCloseWindow then
                    DebugOut("message == kCloseWindow")
                    break
                elseif msg.type == kModalClosed then
                    if msg.name == id then
                        DebugOut("message == kModalClosed")
                        break
                    end
                    gClosedWindows[msg.name] = true
                elseif msg.type == kPressAnyKey and not disableAbort then
                    break
                end
            end
            if inMovie and not IsMoviePlaying() then
                break
            end
        end
    end
    if inMovie then
        StopMovie()
    end
    PopModal(id)
end

-- ---- other helpers ----
function GetString(id, p1, p2, p3, p4, p5)
    local function text(p) return p ~= nil and tostring(p) or "" end
    return _GetString(id, text(p1), text(p2), text(p3), text(p4), text(p5))
end

function SetBitmap(name, picture, scale) _SetBitmap(name, picture, scale or 1) end

function SetState(key, value)
    if type(value) == "boolean" then
        value = value and 1 or 0
    end
    _SetState(tostring(key), tostring(value))
end

function RegisterHotkey(hotkey, button)
    if hotkey and button then
        _RegisterHotkey(hotkey, button)
    end
end

function Load(spec, sub) _Load(spec, sub or "") end
function Unload(spec, sub) _Unload(spec, sub or "") end

local delayedUnloads = {}
function DelayedUnload(spec, sub) table.insert(delayedUnloads, { spec, sub }) end
function Flush()
    for _, pair in ipairs(delayedUnloads) do
        Unload(pair[1], pair[2])
    end
    delayedUnloads = {}
end

-- ---- key-framed animation helpers on thisAnim ----
function Gosub(timeline, keyframe)
    table.insert(thisAnim.stack, thisAnim.current)
    thisAnim.switchtotimeline = timeline
    if keyframe then
        thisAnim.jumpto = keyframe
    end
end

function Returnsub()
    local r = thisAnim.stack[#thisAnim.stack]
    if r == nil then
        _ALERT("Error! Animation stack empty, but Returnsub() was called!")
        return
    end
    table.remove(thisAnim.stack)
    thisAnim.switchtotimeline = r.a
    thisAnim.jumpto = r.kf + 1
end

function GotoFrame(keyframe) thisAnim.jumpto = keyframe end

-- The instances switch on switchtotimeline, so the timeline is set there as well.
function GotoTimeline(timeline, keyframe)
    thisAnim.timeline = timeline
    thisAnim.switchtotimeline = timeline
    if keyframe then
        thisAnim.jumpto = keyframe
    end
end

-- ---- features this build does not have ----
local function Nothing() end
for _, name in ipairs({ "FB_SetState", "Facebook_PostNewsStream", "Facebook_PostPhoto", "Facebook_FriendList",
    "FBPauseAudio", "Facebook_TriggerMedalPopup", "Facebook_StartLogin", "Facebook_UpdateLogin",
    "Facebook_StopLogin", "Facebook_StartLogout", "Facebook_UpdateLogout", "Facebook_StopLogout",
    "Facebook_IsLoggedIn", "Facebook_SaveCurrentUser", "Facebook_LogoutCurrentUser", "Facebook_RemoveRequest",
    "SetGlobalIntPreference", "CommitQueuedSaves" }) do
    _G[name] = Nothing
end
function FB_GetScreenWidth() return 0 end
function FB_GetScreenHeight() return 0 end
function GetModalWindowTime() return 0 end
function GetGlobalIntPreference() return 0 end
function FB_GetTopModalWindow() return "" end
function IsModalWindowOpen() return false end
function Facebook_IsVersionTwo() return false end
