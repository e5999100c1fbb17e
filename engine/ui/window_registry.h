// TWindowRegistry: the create functions of the window classes, keyed by class id, so that a
// window type named in Lua becomes a window without calling through a cast id. Also the
// description of a window type the window script publishes: its Lua name, class id, create
// function and the Lua verbs of the widget (each widget's *_lua.cpp exports its verb table).
// Main thread only, like all window code.
#pragma once
#include "core/class_id.h"

#include <span>

struct lua_State;

namespace CV50 {

class TWindow;

using TWindowCreateFn = TWindow* (*)();

// A global Lua function a widget adds to the window script.
struct TWindowVerb {
    const char* mName;
    int (*mFunction)(lua_State*);
};

// A window type creatable from Lua tables.
struct TWindowType {
    const char* mName;
    TClassId mId;
    TWindowCreateFn mCreate;
    std::span<const TWindowVerb> mVerbs;
};

class TWindowRegistry {
public:
    // Adds or replaces the create function of the class; a null id or function is refused.
    static bool Register(TClassId id, TWindowCreateFn create);
    // A new window of the class, or null (with an "ERROR: " line) for an id without one.
    static TWindow* Create(TClassId id);
    static bool IsRegistered(TClassId id);
};

// The engine's own window types, in the order the window script registers them
// (ui/widgets/builtin_types.cpp).
std::span<const TWindowType> qnBuiltInWindowTypes();

} // namespace CV50
