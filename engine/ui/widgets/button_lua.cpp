// The Lua verbs of buttons: the command a click runs and the on state of toggle and radio
// buttons.
#include "script/lua_bind.h"
#include "script/lua_value.h"
#include "ui/widgets/button.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

namespace CV50 {

namespace {

TWindowScript* ButtonScript()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->GetScript() : nullptr;
}

// "SetCommand(name, function)": the button of that name in the top modal window runs the
// function when pressed.
int ButtonSetCommand(lua_State* L)
{
    TWindowScript* script = ButtonScript();
    auto* button = TWindow::GetCast<TButton>(script ? script->FindInModal(qnLuaText(L, 1)) : nullptr);
    if (!button || !lua_isfunction(L, 2))
        return 0;
    lua_pushvalue(L, 2);
    button->SetCommand(std::make_unique<TButton::LuaAction>(std::make_unique<TLuaFunction>(L)));
    return 0;
}

// "GetButtonToggleState(name)": the on state of the first window of that name along the modal
// stack when it is a button; false otherwise.
bool ButtonGetToggleState(str name)
{
    TWindowScript* script = ButtonScript();
    auto* button = TWindow::GetCast<TButton>(script ? script->FindAlongStack(name) : nullptr);
    return button && button->IsOn();
}

// "SetButtonToggleState(name, on)": every button of that name found from the top modal window
// down the stack.
void ButtonSetToggleState(str name, bool on)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    for (TWindow* w = manager ? manager->GetTopModalWindow() : nullptr; w; w = w->GetParent())
        if (auto* button = TWindow::GetCast<TButton>(w->GetChildWindow(name, -1)))
            button->SetOn(on);
}

constexpr TWindowVerb kButtonVerbs[] = {
    {"SetCommand", &ButtonSetCommand},
    {"GetButtonToggleState", qnLuaFunction<&ButtonGetToggleState>},
    {"SetButtonToggleState", qnLuaFunction<&ButtonSetToggleState>},
};

} // namespace

std::span<const TWindowVerb> qnButtonVerbs()
{
    return kButtonVerbs;
}

} // namespace CV50
