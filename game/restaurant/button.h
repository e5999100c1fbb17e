// TLRButton: an invisible clickable area that, once active, fires its event with itself when
// the player clicks it; the level calls it at once, without sending the heroine. The burners'
// quality requests use it; its owner draws whatever the player sees. Main thread only.
#pragma once
#include "framework/event.h"
#include "restaurant/object.h"

class TLRButton : public TLRObject {
public:
    eObjectID GetObjectID() const override { return kObjectButton; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectButton; }
    // Only an active button is hit.
    bool HitTest(const CV50::TPoint& point) override { return mActive && TLRObject::HitTest(point); }

    virtual void SetActive(bool active) { mActive = active; }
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
};
