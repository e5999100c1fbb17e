// TButton: style, pointer handling, sounds, layers, commands, radio groups and the click mask.
#include "ui/widgets/button.h"

#include "core/debug.h"
#include "render/texture.h"
#include "script/lua_quote.h"
#include "script/lua_value.h"
#include "script/message.h"
#include "sound/sound.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/style_ranges.h"
#include "ui/widgets/image.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "ui/window_style.h"

namespace CV50 {

namespace {

// The layer each mouse state shows: push buttons and buttons that are off, and buttons that
// are on.
constexpr int32_t kButtonLayerOff[3] = {0, 1, 2};
// Compared with the row above, layers 0 and 1 change places and the last state shows layer 3
// instead of 2. This is why toggle and radio buttons load four pictures.
constexpr int32_t kButtonLayerOn[3] = {1, 0, 3};

// Turns off the other radio buttons of a button's group. Pass 0 walks the siblings oldest first
// up to the button, remembering the last group start; pass 1 walks from that start to the next
// one, turning off every other button on the way.
class TRadioButtonSpider : public TWindowSpider {
public:
    explicit TRadioButtonSpider(TButton* button) : mButton(button) {}

    void SetPass(int pass) { mPass = pass; }

    bool Process(TWindow* window) override
    {
        const bool begins = (window->GetFlags() & TWindow::kWindowBeginGroup) != 0;
        if (mPass == 0) {
            // The flag is tested before the button is compared, so a button that begins a group is
            // its own start. For siblings A (begins), B, C (begins), D and the button D, pass 0
            // ends with C. If no window up to the button begins a group, the start stays null and
            // pass 1 turns nothing off.
            if (begins)
                mGroupStart = window;
            return window != mButton;
        }
        // Tested before mInGroup is set below, otherwise the walk would stop at the group's own
        // first window.
        if (mInGroup && begins)
            return false;
        if (!mInGroup && window == mGroupStart)
            mInGroup = true;
        // SetOn(false) starts no spider of its own, so this does not recurse.
        if (mInGroup && window != mButton)
            if (auto* other = window->GetCast<TButton>())
                other->SetOn(false);
        return true;
    }

private:
    TButton* mButton;
    TWindow* mGroupStart = nullptr;
    int mPass = 0;
    bool mInGroup = false;
};

void ButtonInvalidateScreen()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
}

} // namespace

TWindow* TButtonDynamicCreate()
{
    return new TButton;
}

TClassId TButton::ClassId()
{
    return reinterpret_cast<TClassId>(&TButtonDynamicCreate);
}

TButton::TButton() : TLayeredWindow(kLayerCount) {}

TButton::~TButton()
{
    // A button destroyed while hovered or pressed is still listening to the mouse; leaving ends
    // that while the object is whole.
    OnMouseLeave();
}

// ---- set-up ----

void TButton::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    const str sound = style.GetString("sound", str());
    const str rolloverSound = style.GetString("rolloversound", str());
    const str mask = style.GetString("mask", str());
    // The kind has to be known before "on" is applied below, because SetOn clears the rest of the
    // group only for a radio button.
    mKind = uint32_t(style.GetInt("type", styleRange::kButtonKind, kPush, rangedNumber::eOutOfRange::kRefuse));
    const float scale = style.GetFloat("scale", styleRange::kScale, 1);

    static constexpr struct {
        const char* mKey;
        uint32_t mFlag;
    } kOptions[] = {{"sendToParent", kButtonSendToParent},
                    {"beginGroup", kWindowBeginGroup},
                    {"close", kButtonClose},
                    {"default", kButtonDefault},
                    {"cancel", kButtonCancel}};
    uint32_t options = 0;
    for (auto const& option : kOptions)
        if (style.GetBool(option.mKey, false))
            options |= option.mFlag;
    // The group flag goes first: a button that begins a group and starts on must not turn off
    // the group before it.
    AddFlags(options);
    if (style.GetBool("on", false))
        SetOn(true);

    if (sound.bytes() > 0)
        SetSound(kPressed, sound);
    if (rolloverSound.bytes() > 0)
        SetSound(kHovered, rolloverSound);
    if (mask.bytes() > 0)
        SetClickMask(TTexture::Get(mask));

    if (std::unique_ptr<TLuaTable> graphics = style.GetTable("graphics")) {
        TWindowStyle pictures(graphics.get());
        uint32_t drawFlags = 0;
        if (pictures.GetBool("hflip", false))
            drawFlags = 17;
        // Both flips together give 17 | 18 = 19.
        if (pictures.GetBool("vflip", false))
            drawFlags |= 18;
        const bool rotate = pictures.GetBool("rotate", false);
        // A push button's fourth picture is the one it shows while disabled.
        const str disabledPicture = mKind == kPush ? graphics->GetString(4.0) : str();
        mHasDisabledPicture = disabledPicture.bytes() > 0;
        const int count = mKind == kPush && !mHasDisabledPicture ? 3 : 4;
        // Kept across the loop so that an empty entry reuses it. With pictures "a", "" and "c",
        // layers 0 and 1 share the image of "a" and layer 2 gets its own. Empty entries before the
        // first picture leave their layers without an image.
        TImage* image = nullptr;
        for (int i = 0; i < count; ++i) {
            // Lua entries count from 1, layers from 0.
            const str picture = graphics->GetString(double(i + 1));
            // An empty entry shows the previous picture on this layer too.
            if (picture.bytes() > 0) {
                image = new TImage;
                image->SetName(str::getFormatted("image%d", i));
                image->SetRotate(rotate);
                image->SetTexture(TTexture::Get(picture), scale);
                image->SetDrawFlags(drawFlags);
                // A picture with alpha must not hide the layers below as an opaque cover would.
                image->SetAlpha(1);
            }
            // AdoptChild files a child under the current layer, so the layer must be chosen first.
            SetCurrentLayer(i);
            if (image)
                AdoptChild(image, true);
        }
        FitToChildren();
    }
    if (std::unique_ptr<TLuaFunction> command = style.GetFunction("command"))
        SetCommand(std::make_unique<LuaAction>(std::move(command)));
    // Windows made from the table's children (the label) belong to every layer.
    SetCurrentLayer(kAllLayers);
}

void TButton::PostChildrenInit(TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    // Ends the all-layers mode that Init left on for the label; from here a new child joins just
    // the layer on show.
    SetState(kNormal);
}

void TButton::OnFlagsChanged()
{
    // Applying the same state again plays no sound and lets StateUpdate pick or drop the disabled
    // layer. Without a disabled picture the layer does not depend on the flags.
    if (mHasDisabledPicture)
        SetState(mState);
}

bool TButton::OnNewParent()
{
    SetState(kNormal);
    return true;
}

void TButton::SetCommand(std::unique_ptr<Action> command)
{
    mCommand = std::move(command);
}

void TButton::SetSound(EMouseState state, str const& name)
{
    // Higher states have no slot in mSounds.
    if (state <= kHovered)
        mSounds[state] = TSound::Get(name + "?inmemory", false);
}

// Copies the pixels, so pointer tests need no further lock on the texture. A null texture, a
// failed lock or an empty result leaves the previous mask in force.
void TButton::SetClickMask(std::shared_ptr<TTexture> const& texture)
{
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch, TTexture::kLockRead))
        return;
    const unsigned width = texture->GetWidth();
    const unsigned height = texture->GetHeight();
    std::vector<TColor32> mask;
    if (pixels && pitch >= width) {
        mask.reserve(size_t(width) * height);
        for (unsigned y = 0; y < height; ++y)
            mask.insert(mask.end(), pixels + size_t(y) * pitch, pixels + size_t(y) * pitch + width);
    }
    // Unlocked before the result is judged, so every path after a successful lock releases it.
    texture->Unlock();
    if (mask.empty()) {
        qnWriteDbg("ERROR: a button's click mask has no readable pixels");
        return;
    }
    mClickMask = std::move(mask);
    mClickMaskWidth = int(width);
    mClickMaskHeight = int(height);
}

// ---- labels ----

bool TButton::SetLabel(str const& text)
{
    auto* label = TWindow::GetCast<TText>(GetChildWindow("label", -1));
    if (label)
        label->SetText(text);
    return true;
}

std::optional<str> TButton::GetLabel()
{
    auto* label = TWindow::GetCast<TText>(GetChildWindow("label", -1));
    // A button without a label gives an empty string, not an empty optional.
    return label ? label->GetText() : str();
}

// ---- state ----

void TButton::SetState(EMouseState state)
{
    // Saved before the overwrite, because StateUpdate compares the two to decide on a sound.
    const EMouseState previous = mState;
    mState = EMouseState(state & 7);
    StateUpdate(mState, previous);
}

void TButton::StateUpdate(EMouseState newState, EMouseState oldState)
{
    // Both the sounds and the layer tables are indexed by state, so higher values must stop here.
    if (newState > kHovered)
        return;
    // The click sound belongs to Press; a press notice returning to a state is silent.
    if (newState != oldState && newState != kPressed && oldState != kPressNotice && mSounds[newState] && IsEnabled())
        mSounds[newState]->Play(false, 0);
    if (mKind > kRadio)
        return;
    // The disabled picture takes precedence over every mouse state.
    if (mHasDisabledPicture && !(GetFlags() & kWindowEnabled)) {
        SetCurrentLayer(kDisabledLayer);
        return;
    }
    // A push button may store mOn, but its picture ignores it.
    const bool on = mKind != kPush && mOn;
    SetCurrentLayer(on ? kButtonLayerOn[newState] : kButtonLayerOff[newState]);
}

void TButton::SetOn(bool on)
{
    // Neighbours are turned off before this button goes on. A radio button without a parent has no
    // siblings to clear and just sets its own value.
    if (mKind == kRadio && on && GetParent()) {
        TRadioButtonSpider spider(this);
        GetParent()->ForEachChild(spider, true);
        spider.SetPass(1);
        GetParent()->ForEachChild(spider, true);
    }
    mOn = on;
    // The state is unchanged, so this is silent; it only picks the layer again from the new mOn.
    SetState(mState);
    ButtonInvalidateScreen();
}

// ---- pointer ----

bool TButton::ReleaseCapture(TPoint const& point)
{
    const int width = GetWindowWidth();
    const int height = GetWindowHeight();
    // Returns true when the point misses the button, after resetting it through OnMouseLeave. Past
    // this test width and height are at least 1, so the divisions below cannot divide by zero.
    if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) {
        OnMouseLeave();
        return true;
    }
    if (mClickMask.empty() || mClickMaskWidth < 1 || mClickMaskHeight < 1)
        return false;
    // Scales the point from button size to mask size. With a button 200 wide and a mask 50 wide
    // the factor is 4, so x = 130 gives 32.5 and column 32.
    const int mx = int(float(point.x) / (float(width) / float(mClickMaskWidth)));
    const int my = int(float(point.y) / (float(height) / float(mClickMaskHeight)));
    if (mx >= 0 && my >= 0 && mx < mClickMaskWidth && my < mClickMaskHeight) {
        const TColor32 pixel = mClickMask[size_t(my) * size_t(mClickMaskWidth) + size_t(mx)];
        // One channel above the limit makes the pixel solid; a hole needs all three at or below
        // it. Alpha is not consulted.
        if (pixel.Red() > kMaskHoleMax || pixel.Green() > kMaskHoleMax || pixel.Blue() > kMaskHoleMax)
            return false;
    }
    OnMouseLeave();
    return true;
}

bool TButton::OnMouseMove(TPoint const& point)
{
    if (ReleaseCapture(point))
        return false;
    // Only a resting button becomes hovered, so a pressed one stays pressed while the pointer
    // moves across it.
    if (mState == kNormal) {
        SetState(kHovered);
        SetMouseListen(true);
    }
    return true;
}

bool TButton::OnMouseDown(TPoint const& point)
{
    // Listening starts and the state changes before the hit test, because OnMouseLeave stops the
    // listening only when the state is not kNormal.
    if (mState == kNormal)
        SetMouseListen(true);
    SetState(kPressed);
    // A press on a hole of the click mask leaves at once and goes on to the windows below.
    return !ReleaseCapture(point);
}

bool TButton::OnMouseUp(TPoint const& point)
{
    if (mState == kNormal || ReleaseCapture(point))
        return true;
    // When Press returns false it has already reset the button, so setting the hovered state here
    // would undo that.
    if (mState == kPressed && !Press())
        return true;
    // The command may have disabled the button in the meantime.
    if (IsEnabled())
        SetState(kHovered);
    else
        OnMouseLeave();
    return true;
}

bool TButton::OnMouseLeave()
{
    // Must come before SetState, which would erase the evidence that the button was listening.
    if (mState != kNormal)
        SetMouseListen(false);
    SetState(kNormal);
    return true;
}

// ---- clicks ----

bool TButton::Press()
{
    StateUpdate(kPressNotice, kPressed);
    // Played before the command, which may take the button off the screen.
    if (mSounds[kPressed] && IsEnabled())
        mSounds[kPressed]->Play(false, 0);
    // The command runs before the switch below, so it still sees the old value of a toggle. If it
    // took the button off the screen, nothing is switched.
    if (!DoCommand()) {
        if (mKind == kRadio) {
            SetOn(true);
        } else if (mKind == kToggle) {
            mOn = !mOn;
            SetState(mState);
        }
        TWindowManager* manager = TWindowManager::GetInstance();
        // True tells the caller that the button may go on reacting to the pointer. If another
        // layer is now on top, the button falls back to its resting state instead.
        if (manager && FindParentModal() == manager->GetTopModalWindow())
            return true;
    }
    OnMouseLeave();
    return false;
}

bool TButton::DoCommand()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    const bool toParent = (GetFlags() & kButtonSendToParent) != 0;
    if (GetFlags() & kButtonClose) {
        if (TModalWindow* modal = FindParentModal()) {
            // The layer's ID travels as the message name, which TModalWindow::OnMessage hands to
            // PopModal.
            if (manager)
                manager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kCloseWindow, modal->GetID()));
            if (TWindowScript* script = manager ? manager->GetScript() : nullptr)
                script->SetGlobalString("gReturnValue", GetName());
        }
    }
    // The receiver is settled and the message built before the command runs, since the command may
    // change the parent or the top layer. It is the button's parent, or with sendToParent the
    // parent of the top layer.
    TWindow* target = GetParent();
    if (toParent) {
        TModalWindow* top = manager ? manager->GetTopModalWindow() : nullptr;
        target = top ? top->GetParent() : nullptr;
    }
    auto message = std::make_unique<TMessage>(TMessage::kButtonPress, GetName(), target);

    if (mCommand) {
        // The command may set a new command on this button while it runs.
        std::unique_ptr<Action> running = std::move(mCommand);
        running->DoAction(this);
        // The old command returns only if no new one was set; otherwise it is destroyed once this
        // block ends, after it has finished running.
        if (!mCommand)
            mCommand = std::move(running);
        TScreen* screen = manager ? manager->GetScreen() : nullptr;
        bool onScreen = false;
        // Walks up the parents to learn whether the button still hangs below the screen.
        for (TWindow* w = this; w && !onScreen; w = w->GetParent())
            onScreen = w == screen;
        if (!onScreen) {
            // Off the screen, a press is still announced for sendToParent; an ordinary press
            // message is dropped.
            if (toParent && manager)
                manager->PostWindowMessage(std::move(message));
            return true;
        }
    }
    if (manager)
        manager->PostWindowMessage(std::move(message));
    return false;
}

// ---- Lua actions ----

TButton::LuaAction::LuaAction(std::unique_ptr<TLuaFunction> function) : mFunction(std::move(function)) {}

TButton::LuaAction::~LuaAction() = default;

void TButton::LuaAction::DoAction(TButton* button)
{
    auto message = std::make_unique<TMessage>(TMessage::kCommandOnly, "LuaAction:" + button->GetName());
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager)
        return;
    // The command asks which button ran it; the name reaches Lua only as a quoted literal.
    if (TWindowScript* script = manager->GetScript())
        script->DoLuaString("function GetButtonName() return " + qnLuaQuote(button->GetName()) + " end");
    // The function is lent as a plain pointer and stays owned by this action, ready for the next
    // click.
    manager->OnScriptMessage(std::move(message), mFunction.get());
}

} // namespace CV50
