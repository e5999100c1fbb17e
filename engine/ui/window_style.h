// TWindowStyle: the typed reader of a window's Lua table. A key the table does not set is
// looked up in the screen library's current default style (the global gCurrentDefaultStyle)
// and then in that style's chain of "parent" styles. Every getter leaves the Lua stack as it
// found it.
#pragma once
#include "core/color.h"
#include "core/str.h"

#include <memory>

namespace CV50 {

class TLuaTable;
class TLuaFunction;

class TWindowStyle {
public:
    // The table is not owned and must outlive the style.
    explicit TWindowStyle(TLuaTable* table) : mTable(table) {}
    virtual ~TWindowStyle() = default;

    double GetNumber(str const& key, double defaultValue) const;
    // GetNumber truncated toward zero.
    int GetInt(str const& key, int defaultValue) const;
    str GetString(str const& key, str const& defaultValue) const;
    bool GetBool(str const& key, bool defaultValue) const;
    // A table's elements 1 to 4 as red, green, blue, alpha (missing ones 0); anything else
    // gives the default.
    TColor GetColor(str const& key, TColor const& defaultValue) const;
    // New handles; null when nothing (or, for tables, no table) is found.
    std::unique_ptr<TLuaTable> GetTable(str const& key) const;
    std::unique_ptr<TLuaFunction> GetFunction(str const& key) const;

    // With the style's table pushed: the value of the key on top of the stack and true, or
    // false with the table popped. Looks in the table, then (with useDefault) in the default
    // style and its parents.
    bool _GetTag(const char* key, bool useDefault) const;

private:
    // Pushes the table and looks the key up; on success the value is on top.
    bool Find(str const& key) const;

    TLuaTable* mTable;
};

} // namespace CV50
