// The restaurant screens find the children their scripts must declare by name, at any depth;
// one that is missing, or of another kind, is named in an "ERROR: " line and the screen goes on
// without it.
#pragma once
#include "core/debug.h"
#include "core/str.h"
#include "ui/window.h"

template <class T = CV50::TWindow>
T* FindScriptChild(CV50::TWindow& parent, const char* name)
{
    CV50::TWindow* child = parent.GetChildWindow(CV50::str(name), -1);
    T* typed = CV50::TWindow::GetCast<T>(child);
    if (!typed)
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: The window %s has no %s child \"%s\" in its script.",
                                                 CV50::str(parent.GetTypeName()),
                                                 CV50::str(child ? "fitting" : "such"), CV50::str(name)));
    return typed;
}

// Shows or hides a child found by FindScriptChild (the visible flag, 0x200); nothing for null.
inline void SetChildVisible(CV50::TWindow* child, bool visible)
{
    if (child)
        child->SetFlag(CV50::TWindow::kWindowVisible, visible);
}
