// Style look-ups through the window's table, the default style and its parents.
#include "ui/window_style.h"

#include "core/debug.h"
#include "ui/style_ranges.h"
#include "script/lua_value.h"
#include "script/script.h"

#include <lua.hpp>
#include <set>

namespace CV50 {

namespace {

// A parent chain longer than this is taken to loop back on itself.
constexpr int kStyleMaxChain = 64;
// The registry's table of the keys named for each window table: { [window table] = { [key] =
// true } }, its keys weak, so that a record goes with its window's table.
const char kNamedKeysRegistry[] = "qnStyleNamedKeys";

// Restores the stack height on scope exit.
class TStyleStackGuard {
public:
    // Take the guard before the first push: the height noted here is the one restored. A getter's
    // return value is built before the destructor runs, so a value on top of the stack can still
    // be read in the return statement itself.
    explicit TStyleStackGuard(lua_State* L) : mState(L), mTop(lua_gettop(L)) {}
    ~TStyleStackGuard() { lua_settop(mState, mTop); }

private:
    lua_State* mState;
    int mTop;
};

// Replaces the window table on top of the stack with its record of named keys and answers true;
// with create, a record is made where there is none. False (the table popped) when there is no
// record, or no table to keep one for.
bool PushNamedKeys(lua_State* L, bool create)
{
    // Kept as an absolute index, because the pushes below would shift a relative one.
    const int window = lua_gettop(L);
    if (!lua_istable(L, window)) {
        lua_pop(L, 1);
        return false;
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kNamedKeysRegistry);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        // A plain query makes nothing: without the registry's table no key was ever recorded, so
        // the window table is popped and the answer is false.
        if (!create) {
            lua_pop(L, 1);
            return false;
        }
        lua_newtable(L);
        lua_newtable(L);
        // Mode "k" makes the keys weak, so an entry here does not by itself keep a window's table
        // alive.
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        // setfield pops the value it stores, so a copy is stored and the table itself stays on the
        // stack for the look-up below.
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kNamedKeysRegistry);
    }
    lua_pushvalue(L, window);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1) && create) {
        lua_pop(L, 1);
        lua_newtable(L);
        // The stack here is window table, registry table, new record; pushing the window table and
        // the record again puts the registry table at -4. rawset pops both copies and leaves the
        // record on top.
        lua_pushvalue(L, window);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    // The record, or nil, moves into the window table's slot and the rest is cut away, so the
    // caller ends at the height it started with.
    lua_replace(L, window);
    lua_settop(L, window);
    if (lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

} // namespace

bool TWindowStyle::_GetTag(const char* key, bool useDefault) const
{
    lua_State* L = mTable->GetState();
    // Each pass has exactly one candidate on top of the stack. Pass 0 reads the window's table,
    // pass 1 the default style with useDefault, and later passes the "parent" styles, so the limit
    // of 64 leaves room for 62 parents.
    for (int pass = 0; pass < kStyleMaxChain; ++pass) {
        if (lua_istable(L, -1))
            lua_getfield(L, -1, key);
        else
            lua_getglobal(L, key); // only the window's own value can be no table
        // Only nil counts as absent. A key set to false is found, and so hides the value of a
        // default style.
        if (!lua_isnil(L, -1)) {
            lua_remove(L, -2);
            return true;
        }
        lua_pop(L, 1);
        // With useDefault the window's own "parent" field is not followed, for the default style
        // takes its place; without it the chain runs through that field.
        if (pass == 0 && useDefault) {
            lua_getglobal(L, "gCurrentDefaultStyle");
        } else if (lua_istable(L, -1)) {
            lua_getfield(L, -1, "parent");
        } else {
            lua_pushnil(L);
        }
        // The old table is removed only now, since reading its "parent" needed it. The next
        // candidate takes its slot and the stack does not grow from pass to pass.
        lua_remove(L, -2);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return false;
        }
    }
    qnWriteDbg(str::getFormatted("ERROR: the style parents of %s loop; the key is not found", str(key)));
    lua_pop(L, 1);
    return false;
}

bool TWindowStyle::Find(str const& key) const
{
    mTable->Push();
    return _GetTag(key.get_utf8(), true);
}

std::optional<double> TWindowStyle::TopNumber(str const& name, rangedNumber::sRange const& range,
                                              rangedNumber::eOutOfRange policy) const
{
    // GetString restores the stack, so the value to be read is still on top afterwards. A window
    // without a name is reported as "window".
    const str window = GetString("name", "window");
    const str where = str::getFormattedUnsafe("%s: style %s", window.get_utf8(), name.get_utf8());
    // The place is named once for the window: the set holds it when the window's record does, and
    // gains it when the reading names it.
    std::set<str> named;
    if (Named(name))
        named.insert(where);
    const bool before = !named.empty();
    const std::optional<double> value =
        qnLuaNumber(mTable->GetState(), -1, rangedNumber::TPlace(where, named), range, policy);
    // Marks the key only on the change from unnamed to named. The first fault of "width" fills the
    // empty set and is recorded; on the next reading Named is true, the set starts filled and
    // nothing is written twice.
    if (!before && !named.empty())
        MarkNamed(name);
    return value;
}

bool TWindowStyle::Named(str const& key) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    mTable->Push();
    if (!PushNamedKeys(L, false))
        return false;
    lua_getfield(L, -1, key.get_utf8());
    // A key without a record reads as nil, which converts to false. The result is taken before the
    // guard restores the stack.
    return lua_toboolean(L, -1);
}

void TWindowStyle::MarkNamed(str const& name) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    mTable->Push();
    if (!PushNamedKeys(L, true))
        return;
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, name.get_utf8());
}

std::optional<double> TWindowStyle::KeyNumber(str const& key, rangedNumber::sRange const& range,
                                              rangedNumber::eOutOfRange policy) const
{
    TStyleStackGuard guard(mTable->GetState());
    return Find(key) ? TopNumber(key, range, policy) : std::nullopt;
}

double TWindowStyle::GetNumber(str const& key, double defaultValue) const
{
    // KeyNumber gives nothing both for an absent key and for a refused value, so Has tells them
    // apart first: with a default of 5, an absent key gives 5 but "abc" gives 0.
    if (!Has(key))
        return defaultValue;
    return KeyNumber(key, rangedNumber::kAnyNumber, rangedNumber::eOutOfRange::kRefuse).value_or(0);
}

int TWindowStyle::GetInt(str const& key, int defaultValue) const
{
    // The 0 passed on is never the result of absence, because Has has already found the key.
    return Has(key) ? rangedNumber::ToInt(GetNumber(key, 0)) : defaultValue;
}

float TWindowStyle::GetFloat(str const& key, rangedNumber::sRange const& range, float fallback,
                             rangedNumber::eOutOfRange policy) const
{
    const std::optional<double> value = KeyNumber(key, range, policy);
    return value ? float(*value) : fallback;
}

int TWindowStyle::GetInt(str const& key, rangedNumber::sRange const& range, int fallback,
                         rangedNumber::eOutOfRange policy) const
{
    const std::optional<double> value = KeyNumber(key, range, policy);
    return value ? rangedNumber::ToInt(*value) : fallback;
}

float TWindowStyle::GetFloat(str const& key, int element, rangedNumber::sRange const& range, float fallback,
                             rangedNumber::eOutOfRange policy) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    if (!Find(key) || !lua_istable(L, -1))
        return fallback;
    // Lua counts elements from 1, and the raw read looks at the table itself without metamethods.
    lua_rawgeti(L, -1, element);
    // The element's name, such as "font[2]", is also its key in the record of faults, so each
    // element is reported separately from the others and from the key itself.
    const std::optional<double> value =
        TopNumber(str::getFormattedUnsafe("%s[%d]", key.get_utf8(), element), range, policy);
    return value ? float(*value) : fallback;
}

bool TWindowStyle::Has(str const& key) const
{
    TStyleStackGuard guard(mTable->GetState());
    return Find(key);
}

str TWindowStyle::GetString(str const& key, str const& defaultValue) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    return Find(key) ? TScript::PopString(L) : defaultValue;
}

bool TWindowStyle::GetBool(str const& key, bool defaultValue) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    return Find(key) ? TScript::PopBool(L) : defaultValue;
}

TColor TWindowStyle::TopColor(str const& name) const
{
    lua_State* L = mTable->GetState();
    float channels[4] = {};
    for (int i = 0; i < 4; ++i) {
        lua_rawgeti(L, -1, i + 1);
        channels[i] = float(TopNumber(str::getFormattedUnsafe("%s[%d]", name.get_utf8(), i + 1),
                                      styleRange::kColorChannel, rangedNumber::eOutOfRange::kClamp)
                                .value_or(0));
        // Each channel is popped before the next is read, because rawgeti expects the colour table
        // at -1. A channel of 2 is clamped to 1, and a table of three numbers gets alpha 0.
        lua_pop(L, 1);
    }
    return TColor(channels[0], channels[1], channels[2], channels[3]);
}

TColor TWindowStyle::GetColor(str const& key, TColor const& defaultValue) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    if (!Find(key) || !lua_istable(L, -1))
        return defaultValue;
    return TopColor(key);
}

TColor TWindowStyle::GetColor(str const& key, int element, TColor const& defaultValue) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    if (!Find(key) || !lua_istable(L, -1))
        return defaultValue;
    lua_rawgeti(L, -1, element);
    // For an element that is not itself a table, the caller's default is returned whole; channels
    // are not mixed with it.
    if (!lua_istable(L, -1))
        return defaultValue;
    return TopColor(str::getFormattedUnsafe("%s[%d]", key.get_utf8(), element));
}

std::unique_ptr<TLuaTable> TWindowStyle::GetTable(str const& key) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    if (!Find(key) || !lua_istable(L, -1))
        return nullptr;
    // The handle is made from the table on top of the stack before the guard restores the height.
    return std::make_unique<TLuaTable>(L);
}

std::unique_ptr<TLuaFunction> TWindowStyle::GetFunction(str const& key) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    // Unlike GetTable, the type of the value is not tested here, so null means only that no style
    // sets the key.
    if (!Find(key))
        return nullptr;
    return std::make_unique<TLuaFunction>(L);
}

} // namespace CV50
