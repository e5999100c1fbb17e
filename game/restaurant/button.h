// TLRButton: an invisible clickable area that, once active, fires its event with itself when
// the player clicks it; the level calls it at once, without sending the heroine. The burners'
// quality requests use it; its owner draws whatever the player sees, and while that is still
// drawn after the button went inactive (a request fading out), a click on it is the button's
// and does nothing, rather than falling to whatever is drawn beneath. Main thread only.
#pragma once
#include "framework/event.h"
#include "restaurant/object.h"

class TLRButton : public TLRObject {
public:
    eObjectID GetObjectID() const override { return kObjectButton; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectButton; }
    // Clicked where it stands, the heroine not sent to it: its click area is all it reads.
    void Init(const TiXmlElement* level, const TiXmlElement*) override { ReadClickArea(level); }
    // An active button is hit, and so is one whose owner still draws what it answered.
    bool HitTest(const CV50::TPoint& point) override { return (mActive || mShown) && TLRObject::HitTest(point); }

    virtual void SetActive(bool active) { mActive = active; }
    void SetShown(bool shown) { mShown = shown; }
    virtual bool Active() const { return mActive; }
    // An active button fires with itself.
    virtual void Click()
    {
        if (mActive)
            mEvent(this);
    }

    Event1<void, TLRButton*> mEvent;

protected:
    bool mActive = false;
    bool mShown = false;
};
