// Messages in Lua: the userdata form, its metatable and the binding conversions.
#include "script/message_lua.h"

#include "core/debug.h"
#include "script/lua_bind.h"

#include <cstring>
#include <lua.hpp>

namespace CV50 {

namespace {

const char kMessageMetatable[] = "qnMessageMetatable";

// __gc: deletes the message (null allowed).
int MessageDelete(lua_State* L)
{
    auto* slot = static_cast<TMessage**>(lua_touserdata(L, 1));
    if (slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// __index: "type" and "name"; every other key is nil, and a null message answers nothing.
int MessageIndex(lua_State* L)
{
    auto* slot = static_cast<TMessage**>(lua_touserdata(L, 1));
    if (!slot || !*slot)
        return 0;
    const char* key = lua_tostring(L, 2);
    if (key && std::strcmp(key, "type") == 0)
        lua_pushnumber(L, (*slot)->GetType());
    else if (key && std::strcmp(key, "name") == 0)
        LPCD::Push(L, (*slot)->GetName());
    else
        lua_pushnil(L);
    return 1;
}

// The message slot of the value at the index, or null when it is not a message userdata.
TMessage** MessageSlot(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return nullptr;
    qnPushMessageMetatable(L);
    const bool isMessage = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return isMessage ? static_cast<TMessage**>(lua_touserdata(L, index)) : nullptr;
}

} // namespace

void qnPushMessageMetatable(lua_State* L)
{
    if (luaL_newmetatable(L, kMessageMetatable)) {
        lua_pushcfunction(L, &MessageDelete);
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, &MessageIndex);
        lua_setfield(L, -2, "__index");
    }
}

void qnPushMessage(lua_State* L, TMessage* message)
{
    auto* slot = static_cast<TMessage**>(lua_newuserdata(L, sizeof(TMessage*)));
    *slot = message;
    qnPushMessageMetatable(L);
    lua_setmetatable(L, -2);
}

TMessage* qnToMessage(lua_State* L, int index)
{
    TMessage** slot = MessageSlot(L, index);
    return slot ? *slot : nullptr;
}

TMessage* LPCD::Get(Tag<TMessage*>, lua_State* L, int index)
{
    if (lua_isnoneornil(L, index))
        return nullptr;
    if (!MessageSlot(L, index)) {
        qnWriteDbg(str::getFormatted("ERROR: argument %d is a %s, not a message", index, str(luaL_typename(L, index))));
        return nullptr;
    }
    return qnToMessage(L, index);
}

void LPCD::Push(lua_State* L, TMessage* value)
{
    qnPushMessage(L, value);
}

TMessage* TLuaMessage::Get() const
{
    Push();
    TMessage* message = qnToMessage(mState, -1);
    lua_pop(mState, 1);
    return message;
}

namespace {
TMessage MessageCopyOf(lua_State* L)
{
    TMessage* message = qnToMessage(L, -1);
    return message ? *message : TMessage(TMessage::kGeneric, str());
}
} // namespace

TLuaMessageWrapper::TLuaMessageWrapper(lua_State* L) : TLuaMessageWrapper(MessageCopyOf(L), L) {}

TClassId TLuaMessageWrapper::ClassId()
{
    return reinterpret_cast<TClassId>(&TLuaMessageWrapper::ClassId);
}

} // namespace CV50
