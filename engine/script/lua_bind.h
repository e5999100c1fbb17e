// Publishing native functions and methods to Lua. A published method is a native closure whose
// first upvalue is a block holding the object and the member function; a dispatcher made for
// the method's signature converts the Lua arguments by position, calls it and pushes the result.
// Objects that publish methods derive from TLuaBindable: the closures check its liveness flag,
// so a global left behind by a destroyed object answers nil and an "ERROR: " line.
#pragma once
#include "core/str.h"
#include "script/lua_value.h"

#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace CV50 {

class TMessage;

// The liveness flag that published closures check: 1 while the object lives, 0 after.
class TLuaBindable {
public:
    TLuaBindable() : mAlive(std::make_shared<uint8_t>(1)) {}
    // A copy is a different object with its own flag.
    TLuaBindable(TLuaBindable const&) : TLuaBindable() {}
    TLuaBindable& operator=(TLuaBindable const&) { return *this; }
    virtual ~TLuaBindable() { *mAlive = 0; }

    std::shared_ptr<uint8_t> const& GetAliveFlag() const { return mAlive; }

protected:
    std::shared_ptr<uint8_t> mAlive;
};

namespace LPCD {

template <class T>
struct Tag {};

// ---- argument conversions: argument n is read from stack position n ----
inline str Get(Tag<str>, lua_State* L, int index) { return qnLuaText(L, index); }
// Truncated toward zero; NaN and values outside the 32-bit signed range give its smallest value.
int TruncateToInt(double value);
inline int Get(Tag<int>, lua_State* L, int index) { return TruncateToInt(lua_tonumber(L, index)); }
inline unsigned Get(Tag<unsigned>, lua_State* L, int index) { return static_cast<unsigned>(Get(Tag<int>(), L, index)); }
inline double Get(Tag<double>, lua_State* L, int index) { return lua_tonumber(L, index); }
inline float Get(Tag<float>, lua_State* L, int index) { return static_cast<float>(lua_tonumber(L, index)); }
inline bool Get(Tag<bool>, lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
inline lua_State* Get(Tag<lua_State*>, lua_State* L, int) { return L; }
// Nil gives null; anything that is not a message is refused with an "ERROR: " line and gives null.
TMessage* Get(Tag<TMessage*>, lua_State* L, int index);

// ---- result conversions ----
inline void Push(lua_State* L, str const& value) { lua_pushlstring(L, value.get_utf8(), size_t(value.bytes())); }
inline void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
inline void Push(lua_State* L, int value) { lua_pushnumber(L, value); }
inline void Push(lua_State* L, unsigned value) { lua_pushnumber(L, value); }
inline void Push(lua_State* L, float value) { lua_pushnumber(L, value); }
inline void Push(lua_State* L, double value) { lua_pushnumber(L, value); }
// A new message userdata that Lua owns from then on (nil for null).
void Push(lua_State* L, TMessage* value);

// One converted argument, alive for the duration of the call.
template <class T>
struct TArg {
    T mValue;
    TArg(lua_State* L, int index) : mValue(Get(Tag<T>(), L, index)) {}
};

struct TDeferDelete {
    void operator()(TLuaTable* table) const { TLuaTable::DeferDelete(table); }
};

// A table argument: a new handle on a copy of the argument, handed to the script's deferred
// deletion once the call is over (valid only during the call).
template <>
struct TArg<TLuaTable*> {
    TLuaTable* mValue;
    std::unique_ptr<TLuaTable, TDeferDelete> mOwner;
    TArg(lua_State* L, int index) : mValue(nullptr)
    {
        lua_pushvalue(L, index);
        mValue = new TLuaTable(L);
        mOwner.reset(mValue);
    }
};

template <class R, class... A, class F, std::size_t... I>
int CallWith(lua_State* L, F const& call, std::index_sequence<I...>)
{
    // Braced initialisation converts the arguments in order.
    std::tuple<TArg<std::decay_t<A>>...> args{TArg<std::decay_t<A>>(L, int(I) + 1)...};
    if constexpr (std::is_void_v<R>) {
        call(std::get<I>(args).mValue...);
        return 0;
    } else {
        Push(L, call(std::get<I>(args).mValue...));
        return 1;
    }
}

// Gives the member block on top the metatable whose finalizer releases its guard.
void SetBlockFinalizer(lua_State* L);

struct TGuard {
    std::shared_ptr<uint8_t> mAlive;
};

// True when the object behind the guard lives; otherwise writes the "ERROR: " line, pushes nil
// and returns false.
bool CheckAlive(lua_State* L, TGuard const& guard);

template <class T, class M>
struct TMemberBlock {
    TGuard mGuard; // first, so the finalizer can reach it without knowing T and M
    T* mObject;
    M mMethod;
};

template <class F>
struct TFunctionBlock {
    F mFunction;
};

template <class T, class M, class R, class... A>
int DispatchMember(lua_State* L)
{
    auto* block = static_cast<TMemberBlock<T, M>*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!CheckAlive(L, block->mGuard))
        return 1;
    return CallWith<R, A...>(L, [block](auto&... args) -> R { return (block->mObject->*block->mMethod)(args...); },
                             std::index_sequence_for<A...>());
}

template <class R, class... A>
int DispatchFunction(lua_State* L)
{
    auto* block = static_cast<TFunctionBlock<R (*)(A...)>*>(lua_touserdata(L, lua_upvalueindex(1)));
    return CallWith<R, A...>(L, [block](auto&... args) -> R { return block->mFunction(args...); },
                             std::index_sequence_for<A...>());
}

template <class T, class M>
int DispatchRawMember(lua_State* L)
{
    auto* block = static_cast<TMemberBlock<T, M>*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!CheckAlive(L, block->mGuard))
        return 1;
    return (block->mObject->*block->mMethod)(L);
}

// Moves the block (on top) below the upvalues and makes the closure.
inline void CloseOver(lua_State* L, lua_CFunction dispatch, int upvalues)
{
    lua_insert(L, -(upvalues + 1));
    lua_pushcclosure(L, dispatch, upvalues + 1);
}

template <class T, class M>
void PushMemberBlock(lua_State* L, T* object, M method)
{
    static_assert(std::is_base_of_v<TLuaBindable, T>, "published objects derive from TLuaBindable");
    void* memory = lua_newuserdata(L, sizeof(TMemberBlock<T, M>));
    new (memory) TMemberBlock<T, M>{TGuard{object->GetAliveFlag()}, object, method};
    SetBlockFinalizer(L);
}

} // namespace LPCD

// Clears the global `name` when it still calls a method of `object`. An object going away calls it
// for what it published: another object may have published under the same name since (a level
// tried again builds its new panels before the old ones are gone), and that one keeps its global.
void lua_unsetglobalof(lua_State* L, const char* name, TLuaBindable const& object);

// A closure that calls the method on the object; `upvalues` values on the stack become its
// further upvalues.
template <class T, class R, class... A>
void lua_pushdirectclosure(lua_State* L, T* object, R (T::*method)(A...), int upvalues = 0)
{
    LPCD::PushMemberBlock(L, object, method);
    LPCD::CloseOver(L, &LPCD::DispatchMember<T, R (T::*)(A...), R, A...>, upvalues);
}

template <class T, class R, class... A>
void lua_pushdirectclosure(lua_State* L, T* object, R (T::*method)(A...) const, int upvalues = 0)
{
    LPCD::PushMemberBlock(L, object, method);
    LPCD::CloseOver(L, &LPCD::DispatchMember<T, R (T::*)(A...) const, R, A...>, upvalues);
}

template <class R, class... A>
void lua_pushdirectclosure(lua_State* L, R (*function)(A...), int upvalues = 0)
{
    void* memory = lua_newuserdata(L, sizeof(LPCD::TFunctionBlock<R (*)(A...)>));
    new (memory) LPCD::TFunctionBlock<R (*)(A...)>{function};
    LPCD::CloseOver(L, &LPCD::DispatchFunction<R, A...>, upvalues);
}

namespace LPCD {

template <auto F>
struct TStaticFunction;

template <class R, class... A, R (*F)(A...)>
struct TStaticFunction<F> {
    static int Call(lua_State* L)
    {
        return CallWith<R, A...>(L, [](auto&... args) -> R { return F(args...); }, std::index_sequence_for<A...>());
    }
};

} // namespace LPCD

// A plain Lua C function that converts the arguments for the native function F and pushes its
// result, for tables of functions published later: qnLuaFunction<&F>.
template <auto F>
inline constexpr lua_CFunction qnLuaFunction = &LPCD::TStaticFunction<F>::Call;

// A function that works on the Lua stack itself.
inline void lua_pushfunctorclosure(lua_State* L, int (*function)(lua_State*), int upvalues = 0)
{
    lua_pushcclosure(L, function, upvalues);
}

template <class T>
void lua_pushfunctorclosureex(lua_State* L, T* object, int (T::*method)(lua_State*), int upvalues = 0)
{
    LPCD::PushMemberBlock(L, object, method);
    LPCD::CloseOver(L, &LPCD::DispatchRawMember<T, int (T::*)(lua_State*)>, upvalues);
}

} // namespace CV50
