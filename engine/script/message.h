// TMessage: the unit of the window system's message queue - a type number, a name (usually the
// id of the window concerned, or a key text) and an optional target window.
#pragma once
#include "core/class_id.h"
#include "core/str.h"

#include <cstdint>

namespace CV50 {

class TWindow;

class TMessage {
public:
    // Message types; the game numbers its own from kUserMessageBase on.
    enum EMessageType : int32_t {
        kGeneric = 0,
        kCloseWindow = 1,
        kDefaultAction = 2,
        kButtonPress = 3,
        kPressAnyKey = 4,
        kQuitNow = 5,
        kModalClosed = 6,
        kTextEditChanged = 7,
        kCommandOnly = 8,
        kSliderValChanged = 9,
        kSliderMouseUp = 10,
        kSliderPageUp = 11,
        kSliderPageDown = 12,
        kLowMemoryWarning = 13,
        kUserMessageBase = 1000,
    };

    TMessage(int type, str const& name, TWindow* target = nullptr) : mType(type), mName(name), mTarget(target) {}
    TMessage(TMessage const&) = default;
    TMessage& operator=(TMessage const&) = default;

    static TClassId ClassId();
    virtual const char* GetTypeName() const { return "TMessage"; }
    virtual bool IsKindOf(TClassId id) const { return _IsKindOf(id); }
    virtual bool _IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual ~TMessage() = default;

    // This message as a T, or null when it is of another kind.
    template <class T>
    T* GetCast()
    {
        return IsKindOf(T::ClassId()) ? static_cast<T*>(this) : nullptr;
    }

    int32_t GetType() const { return mType; }
    str const& GetName() const { return mName; }
    TWindow* GetTarget() const { return mTarget; }
    void SetTarget(TWindow* target) { mTarget = target; }

private:
    int32_t mType;
    str mName;
    TWindow* mTarget;
};

// The factory behind the class id: a message of type 0 with an empty name and no target.
TMessage* TMessageDynamicCreate();

// A new message of the type and name with no target (published to Lua under this name).
TMessage* CreateNamedMessage(int type, str name);

} // namespace CV50
