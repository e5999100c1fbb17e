// The running program's own mouse for a scripted player: every move, press and release the mouse
// door hands it is an event for the program's event entry, as the window's mouse sends them.
#pragma once
#include "core/event.h"
#include "levels/bot_mouse.h"
#include "main/entry_callbacks.h"

namespace testsupport {

class TEventMouse : public TBotMouse {
public:
    void Move(const CV50::TPoint& point) override { Send(CV50::TEvent::kMouseMoved, point); }
    void Press(const CV50::TPoint& point) override { Send(CV50::TEvent::kLeftButtonDown, point); }
    void Release(const CV50::TPoint& point) override { Send(CV50::TEvent::kLeftButtonUp, point); }

private:
    static void Send(int type, const CV50::TPoint& point)
    {
        CV50::TEvent event;
        event.mType = type;
        event.mPoint = point;
        qnEvent(event);
    }
};

} // namespace testsupport
