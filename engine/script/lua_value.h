// Native handles that keep Lua values alive: TLuaObjectWrapper holds any value in the registry
// for as long as the wrapper lives; TLuaTable reads a table's elements; TLuaFunction holds a
// function. Handles may be made on a coroutine's state; they keep the state's main thread, so
// they stay usable after the coroutine has ended.
#pragma once
#include "core/color.h"
#include "core/str.h"
#include "fs/ranged_number.h"

#include <memory>
#include <optional>

struct lua_State;

namespace CV50 {

// The value's text: strings as they are (zero bytes included), numbers as Lua writes them,
// anything else the empty string.
str qnLuaText(lua_State* L, int index);

// The value at the index as a number held to the range of what it means, as the ranged reader
// holds a data file's number: a Lua number as it is, a text as the reader reads one ("512",
// "1e30"), anything else (a table, a boolean, NaN, an infinity) no number. Out of its range or no
// number, one "ERROR: " line names the place and the value as written, and the value is clamped
// or refused (nothing). Nil is absent: nothing, silently.
std::optional<double> qnLuaNumber(lua_State* L, int index, const rangedNumber::TPlace& place,
                                  const rangedNumber::sRange& range, rangedNumber::eOutOfRange policy);

class TLuaObjectWrapper {
public:
    // Takes the value on top of the state's stack (pops it).
    explicit TLuaObjectWrapper(lua_State* L);
    // A second registry entry for the same value.
    TLuaObjectWrapper(TLuaObjectWrapper const& other);
    TLuaObjectWrapper& operator=(TLuaObjectWrapper const&) = delete;
    virtual ~TLuaObjectWrapper();

    // Pushes the value onto the main thread's stack, or onto the given thread of the same state.
    void Push() const;
    void Push(lua_State* L) const;
    // The main thread of the state the value lives in.
    lua_State* GetState() const { return mState; }

    // The main thread of L's state: the one recorded by RecordMainState, else L itself.
    static lua_State* MainState(lua_State* L);
    // Records L as the main thread of its state (done by the script host on creation).
    static void RecordMainState(lua_State* L);

protected:
    lua_State* mState;

private:
    int mRef;
};

class TLuaTable : public TLuaObjectWrapper {
public:
    // Takes the value on top (a table; any other value reads as an empty table).
    explicit TLuaTable(lua_State* L) : TLuaObjectWrapper(L) {}
    TLuaTable(TLuaTable const& other) = default;

    int GetSize() const;
    // Pushes the element and returns true, or pushes nothing and returns false when it is nil.
    bool PushValue(double index) const;
    bool PushValue(const char* key) const;
    // Numbers give their text, other non-strings the empty string; nil gives the default.
    str GetString(const char* key, str const& defaultValue = str()) const;
    str GetString(double index, str const& defaultValue = str()) const;
    // Non-numbers give 0; nil gives the default.
    double GetNumber(const char* key, double defaultValue = 0) const;
    double GetNumber(double index, double defaultValue = 0) const;
    // A new table handle for a table element, else null.
    std::unique_ptr<TLuaTable> GetTable(double index) const;
    // A table element's elements 1 to 4 as red, green, blue and alpha, each read as GetNumber
    // reads one, a missing one taking the default's component; any other element the default.
    TColor GetColor(double index, TColor const& defaultValue) const;

    // Hands the table to the script that owns its state, which deletes it at its next
    // CleanTables (see TScript); deleted at once when no script owns the state.
    static void DeferDelete(TLuaTable* table);

private:
    // Pushes the element found by the key pushed by pushKey; the table itself is kept off the
    // stack. A non-table reads every element as nil.
    template <class PushKey>
    void PushElement(PushKey const& pushKey) const;
    // Convert the value on top and pop it.
    str ReadString() const;
    double ReadNumber() const;
};

class TLuaFunction : public TLuaObjectWrapper {
public:
    explicit TLuaFunction(lua_State* L) : TLuaObjectWrapper(L) {}
    TLuaFunction(TLuaFunction const& other) = default;
};

} // namespace CV50
