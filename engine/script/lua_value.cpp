// Registry-held Lua values and the table reader.
#include "script/lua_value.h"

#include "script/script.h"

#include <cmath>
#include <lua.hpp>
#include <memory>

namespace CV50 {

namespace {
// Turns Lua values into native text, numbers and colours, and holds values through references in
// the Lua registry. A handle swaps the value on top of a stack for a registry reference, pushes
// the value back when it is needed, and frees the reference on destruction. Table reads go through
// one helper that leaves a single value on the main thread's stack, which the typed getters then
// convert and pop. RecordMainState has to run before handles are made on a coroutine, or they keep
// that coroutine's own state.
const char kLuaValueMainStateKey[] = "qnMainState";
}

str qnLuaText(lua_State* L, int index)
{
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return str();
    lua_pushvalue(L, index); // converting a number in place would change the caller's value
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // Copied before the pop: the characters belong to the Lua string, which may be collected once
    // it leaves the stack.
    str result(text, length);
    lua_pop(L, 1);
    return result;
}

std::optional<double> qnLuaNumber(lua_State* L, int index, const rangedNumber::TPlace& place,
                                  const rangedNumber::sRange& range, rangedNumber::eOutOfRange policy)
{
    switch (lua_type(L, index)) {
    case LUA_TNIL:
    case LUA_TNONE:
        return std::nullopt;
    case LUA_TNUMBER:
        // A number is held as it is (its text would round it); NaN and the infinities are no
        // numbers, named by their text.
        if (double value = lua_tonumber(L, index); std::isfinite(value))
            return rangedNumber::Hold(value, range, place, policy) ? std::optional<double>(value) : std::nullopt;
        return rangedNumber::Number(qnLuaText(L, index).get_utf8(), place, range, policy);
    case LUA_TSTRING:
        return rangedNumber::Number(qnLuaText(L, index).get_utf8(), place, range, policy);
    default:
        // The type's name, such as "table", stands in as the text, so a value of the wrong type
        // goes through the same policy as unreadable text.
        return rangedNumber::Number(lua_typename(L, lua_type(L, index)), place, range, policy);
    }
}

// ---- TLuaObjectWrapper ----

lua_State* TLuaObjectWrapper::MainState(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, kLuaValueMainStateKey);
    lua_State* main = static_cast<lua_State*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return main ? main : L;
}

void TLuaObjectWrapper::RecordMainState(lua_State* L)
{
    // The registry is shared by all threads of a state, so a coroutine finds the pointer stored
    // here.
    lua_pushlightuserdata(L, L);
    lua_setfield(L, LUA_REGISTRYINDEX, kLuaValueMainStateKey);
}

// The reference is taken on L, where the value lies, while mState may be another thread; both
// reach the same registry.
TLuaObjectWrapper::TLuaObjectWrapper(lua_State* L) : mState(MainState(L))
{
    // luaL_ref pops the value; nil gets no entry (LUA_REFNIL) and pushes nil back later.
    mRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::TLuaObjectWrapper(TLuaObjectWrapper const& other) : mState(other.mState)
{
    // The copy takes its own reference, so either handle can be destroyed first.
    other.Push();
    mRef = luaL_ref(mState, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::~TLuaObjectWrapper()
{
    // The state must still be open here. luaL_unref ignores the negative LUA_REFNIL, so a handle
    // on nil needs no special case.
    luaL_unref(mState, LUA_REGISTRYINDEX, mRef);
}

void TLuaObjectWrapper::Push() const
{
    Push(mState);
}

void TLuaObjectWrapper::Push(lua_State* L) const
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, mRef);
}

// ---- TLuaTable ----

template <class PushKey>
void TLuaTable::PushElement(PushKey const& pushKey) const
{
    // Leaves exactly one value on the stack, whichever branch runs; pushKey must push exactly one
    // key.
    Push();
    if (!lua_istable(mState, -1)) {
        lua_pop(mState, 1);
        lua_pushnil(mState);
        return;
    }
    pushKey();
    // Not a raw read: an __index metamethod can supply the element, and an error it raises is not
    // caught here.
    lua_gettable(mState, -2);
    lua_remove(mState, -2);
}

int TLuaTable::GetSize() const
{
    Push();
    const int size = lua_istable(mState, -1) ? static_cast<int>(lua_objlen(mState, -1)) : 0;
    lua_pop(mState, 1);
    return size;
}

bool TLuaTable::PushValue(double index) const
{
    PushElement([&] { lua_pushnumber(mState, index); });
    if (!lua_isnil(mState, -1))
        return true;
    lua_pop(mState, 1);
    return false;
}

bool TLuaTable::PushValue(const char* key) const
{
    PushElement([&] { lua_pushstring(mState, key); });
    if (!lua_isnil(mState, -1))
        return true;
    lua_pop(mState, 1);
    return false;
}

str TLuaTable::ReadString() const
{
    str result = qnLuaText(mState, -1);
    lua_pop(mState, 1);
    return result;
}

double TLuaTable::ReadNumber() const
{
    // Numeric text converts too: "12" reads as 12, "abc" as 0.
    const double result = lua_tonumber(mState, -1);
    lua_pop(mState, 1);
    return result;
}

str TLuaTable::GetString(const char* key, str const& defaultValue) const
{
    // PushValue leaves an element only when it returns true, and ReadString pops it, so the stack
    // is level either way.
    return PushValue(key) ? ReadString() : defaultValue;
}

str TLuaTable::GetString(double index, str const& defaultValue) const
{
    return PushValue(index) ? ReadString() : defaultValue;
}

double TLuaTable::GetNumber(const char* key, double defaultValue) const
{
    return PushValue(key) ? ReadNumber() : defaultValue;
}

double TLuaTable::GetNumber(double index, double defaultValue) const
{
    return PushValue(index) ? ReadNumber() : defaultValue;
}

std::unique_ptr<TLuaTable> TLuaTable::GetTable(double index) const
{
    if (!PushValue(index))
        return nullptr;
    if (!lua_istable(mState, -1)) {
        lua_pop(mState, 1);
        return nullptr;
    }
    // The new handle pops the element and references it separately, so it can outlive this table's
    // handle.
    return std::make_unique<TLuaTable>(mState);
}

TColor TLuaTable::GetColor(double index, TColor const& defaultValue) const
{
    const std::unique_ptr<TLuaTable> element = GetTable(index);
    if (!element)
        return defaultValue;
    // With a default of (0, 0, 0, 1), the element {1, 0.5} gives (1, 0.5, 0, 1).
    return TColor(float(element->GetNumber(1.0, defaultValue.r)), float(element->GetNumber(2.0, defaultValue.g)),
                  float(element->GetNumber(3.0, defaultValue.b)), float(element->GetNumber(4.0, defaultValue.a)));
}

void TLuaTable::DeferDelete(TLuaTable* table)
{
    // The table must be non-null and allocated with new, and the caller gives up ownership.
    // RunFunction and Resume both start with CleanTables, so a deferred pointer must not be used
    // after either.
    if (TScript* script = TScript::FromState(table->mState))
        script->DeferDeleteTable(table);
    else
        delete table;
}

} // namespace CV50
