// TWindowStyle: the typed reader of a window's Lua table. A key the table does not set is
// looked up in the screen library's current default style (the global gCurrentDefaultStyle)
// and then in that style's chain of "parent" styles. Every getter leaves the Lua stack as it
// found it. Numbers are read only with the range of what they mean: a script is content a
// modder edits, and a number beyond its range would size, count or cast out of bounds. A key's
// fault is named once for its window, however often and through whichever readers the window
// reads it: the record of the keys named lives with the window's table, beside it in the Lua
// registry, so that every style made over that table (the window's Init, its layout's passes,
// PostChildrenInit, an init hook) shares it.
#pragma once
#include "core/color.h"
#include "core/str.h"
#include "fs/ranged_number.h"

#include <memory>

namespace CV50 {

class TLuaTable;
class TLuaFunction;

class TWindowStyle {
public:
    // The table is not owned and must outlive the style.
    explicit TWindowStyle(TLuaTable* table) : mTable(table) {}
    virtual ~TWindowStyle() = default;

    // The key's value as a number, 0 for a value that is no number (a text that is not all one
    // number, a table, NaN, an infinity; one "ERROR: " line names it), the default when absent.
    double GetNumber(str const& key, double defaultValue) const;
    // GetNumber cut toward zero (and held to the int range).
    int GetInt(str const& key, int defaultValue) const;
    // The key's number held to its range (qnLuaNumber): out of its range, or present but no
    // number ("abc", NaN, a table), one "ERROR: " line naming the window ("<name>: style <key>")
    // and the value as written, then the value clamped, or the fallback when refused. Absent: the
    // fallback, silently.
    float GetFloat(str const& key, rangedNumber::sRange const& range, float fallback,
                   rangedNumber::eOutOfRange policy = rangedNumber::eOutOfRange::kClamp) const;
    // GetFloat's value cut toward zero.
    int GetInt(str const& key, rangedNumber::sRange const& range, int fallback,
               rangedNumber::eOutOfRange policy = rangedNumber::eOutOfRange::kClamp) const;
    // Element `element` (from 1) of the key's table, such as a font's size, read as GetFloat
    // reads a key and named "<name>: style <key>[<element>]"; no table: the fallback, silently.
    float GetFloat(str const& key, int element, rangedNumber::sRange const& range, float fallback,
                   rangedNumber::eOutOfRange policy = rangedNumber::eOutOfRange::kClamp) const;
    // Whether the style (or a default one) sets the key to anything.
    bool Has(str const& key) const;
    // Whether a fault of the key (or of "key[element]") has been named for this window: a rule
    // that the value its reader kept breaks only because of that fault writes no second line.
    bool Named(str const& key) const;
    str GetString(str const& key, str const& defaultValue) const;
    bool GetBool(str const& key, bool defaultValue) const;
    // A table's elements 1 to 4 as red, green, blue, alpha, each held to 0 to 1 as GetFloat
    // holds a number (missing ones 0); anything else gives the default.
    TColor GetColor(str const& key, TColor const& defaultValue) const;
    // Element `element` of the key's table (such as a font's colour) read as GetColor reads a key.
    TColor GetColor(str const& key, int element, TColor const& defaultValue) const;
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
    // The key's value as a ranged number (nothing when absent or refused).
    std::optional<double> KeyNumber(str const& key, rangedNumber::sRange const& range,
                                    rangedNumber::eOutOfRange policy) const;
    // The value on top of the stack as a ranged number, named after the key unless it was already.
    std::optional<double> TopNumber(str const& name, rangedNumber::sRange const& range,
                                    rangedNumber::eOutOfRange policy) const;
    // Records the key (or "key[element]") as named for this window.
    void MarkNamed(str const& name) const;
    // The table on top of the stack as a colour, named after the key.
    TColor TopColor(str const& name) const;

    TLuaTable* mTable;
};

} // namespace CV50
