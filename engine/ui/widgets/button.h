// TButton: the button widget (window type "Button"), a layered window of four picture layers
// (normal, pressed or on, hovered, hovered while on). Push, toggle and radio kinds; it follows
// the pointer as a mouse listener of its layer, plays its rollover and click sounds, and on a
// completed click runs its command and posts "kButtonPress". Options close its dialog, answer
// Enter (default) or Escape (cancel), or address the layer below; a click mask's dark pixels
// let clicks through to the windows underneath. Radio buttons form groups among their siblings,
// each group starting at a button with kWindowBeginGroup.
#pragma once
#include "core/color.h"
#include "ui/layered_window.h"
#include "ui/window_registry.h"

#include <array>
#include <memory>
#include <vector>

namespace CV50 {

class TLuaFunction;
class TSound;

class TButton : public TLayeredWindow {
public:
    enum EMouseState : uint32_t { kNormal = 0, kPressed = 1, kHovered = 2, kPressNotice = 3 };
    enum EKind : uint32_t { kPush = 0, kToggle = 1, kRadio = 2 };
    static constexpr unsigned kLayerCount = 4;
    // Mask pixels whose red, green and blue are all at most this are holes.
    static constexpr uint8_t kMaskHoleMax = 19;

    // What a click runs.
    class Action {
    public:
        virtual ~Action() = default;
        virtual void DoAction(TButton* button) = 0;
    };
    // Runs a Lua function through the window script (as a "kCommandOnly" message's command).
    class LuaAction : public Action {
    public:
        explicit LuaAction(std::unique_ptr<TLuaFunction> function);
        ~LuaAction() override;
        void DoAction(TButton* button) override;

    private:
        std::unique_ptr<TLuaFunction> mFunction;
    };

    TButton();
    ~TButton() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TButton"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TLayeredWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    bool OnNewParent() override;
    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;
    // The text of the descendant "label" when it is a text window.
    bool SetLabel(str const& text) override;
    std::optional<str> GetLabel() override;

    // A completed click: the click sound, the command, the kind's on state. False when the
    // button is no longer usable in the top layer (it has been left).
    virtual bool Press();
    // A state change: the sound of the new state and the layer that shows it. kPressNotice
    // as the new state tells subclasses of a press; the base does nothing with it.
    virtual void StateUpdate(EMouseState newState, EMouseState oldState);
    virtual void SetState(EMouseState state);
    EMouseState GetState() const { return mState; }
    EKind GetKind() const { return EKind(mKind); }

    // Posts the close and press messages and runs the command; true when the command took the
    // button off the screen.
    bool DoCommand();
    // True when the point is off the button (outside, or on a hole of the click mask): the
    // button has then been left.
    bool ReleaseCapture(TPoint const& point);
    // Toggle and radio buttons: turning a radio button on turns the others of its group off.
    void SetOn(bool on);
    bool IsOn() const { return mOn; }
    void SetCommand(std::unique_ptr<Action> command);
    // The sound played on entering the state (kPressed: the click sound, played by Press).
    void SetSound(EMouseState state, str const& name);
    // The mask's pixels are copied; no texture or one that cannot be read keeps the old mask.
    void SetClickMask(std::shared_ptr<TTexture> const& texture);

private:
    uint32_t mKind = kPush;
    EMouseState mState = kNormal;
    bool mOn = false;
    std::unique_ptr<Action> mCommand;
    std::array<std::shared_ptr<TSound>, 3> mSounds;
    std::vector<TColor32> mClickMask;
    int mClickMaskWidth = 0;
    int mClickMaskHeight = 0;
};

TWindow* TButtonDynamicCreate();

// The Lua verbs of buttons (button_lua.cpp).
std::span<const TWindowVerb> qnButtonVerbs();

} // namespace CV50
