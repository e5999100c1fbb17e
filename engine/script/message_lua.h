// The Lua form of messages: a full userdata holding a TMessage pointer, with the metatable kept
// in the registry under "qnMessageMetatable" (fields "type" and "name" readable, nothing
// writable, the message deleted by the garbage collector). TLuaMessage holds such a userdata;
// TLuaMessageWrapper carries a Lua-made message through the engine's queue.
#pragma once
#include "script/lua_value.h"
#include "script/message.h"

struct lua_State;

namespace CV50 {

// Pushes the message metatable, creating it on first use.
void qnPushMessageMetatable(lua_State* L);
// Pushes a new userdata that owns the message from then on (a null message is allowed).
void qnPushMessage(lua_State* L, TMessage* message);
// The message held by the userdata at the index; null for nil, a null message, and anything
// that is not a message userdata.
TMessage* qnToMessage(lua_State* L, int index);

class TLuaMessage : public TLuaObjectWrapper {
public:
    // Takes the value on top (a message userdata).
    explicit TLuaMessage(lua_State* L) : TLuaObjectWrapper(L) {}
    TLuaMessage(TLuaMessage const& other) = default;
    // The message the userdata holds.
    TMessage* Get() const;
};

class TLuaMessageWrapper : public TMessage {
public:
    // Keeps the message userdata on top of the stack (and pops it), copying its type, name
    // and target.
    explicit TLuaMessageWrapper(lua_State* L);

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TLuaMessageWrapper"; }
    bool _IsKindOf(TClassId id) const override { return id == ClassId() || TMessage::_IsKindOf(id); }

    TLuaMessage const& GetLuaMessage() const { return mLuaMessage; }

private:
    TLuaMessageWrapper(TMessage const& copy, lua_State* L) : TMessage(copy), mLuaMessage(L) {}

    TLuaMessage mLuaMessage;
};

} // namespace CV50
