// BasicTagTable, TagTable, Tags: two-way tables between an enumeration and the lower-case words
// ("tags") that the game's data files use for its values. Tags match exactly (case-sensitive).
// An unknown tag parses to -1 and an unknown value has the empty tag, each with an "ERROR: "
// line: callers store what they get and never read outside a table.
#pragma once
#include "core/debug.h"
#include "core/str.h"

#include <initializer_list>
#include <map>
#include <utility>

template <class E, class S = CV50::str>
class BasicTagTable {
public:
    BasicTagTable() = default;
    // Registers the pairs in order.
    BasicTagTable(std::initializer_list<std::pair<E, const char*>> tags)
    {
        for (const auto& [value, tag] : tags)
            registerTag(value, S(tag));
    }

    // Each direction keeps what it holds: a value's first tag stays its tag, and a tag's first
    // value stays the value it parses to.
    void registerTag(E value, const S& tag)
    {
        mTagOfValue.emplace(value, tag);
        mValueOfTag.emplace(tag, value);
    }

    E parse(const S& tag) const
    {
        auto found = mValueOfTag.find(tag);
        if (found != mValueOfTag.end())
            return found->second;
        CV50::qnWriteDbg("ERROR: unknown tag \"" + tag + "\"");
        return static_cast<E>(-1);
    }

    // True when the tag names a value; no error line either way.
    bool hasTag(const S& tag) const { return mValueOfTag.count(tag) != 0; }

    // The reference lives as long as the table.
    const S& getTag(E value) const
    {
        auto found = mTagOfValue.find(value);
        if (found != mTagOfValue.end())
            return found->second;
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: no tag for the value %d", static_cast<int>(value)));
        return mNoTag;
    }

private:
    std::map<E, S> mTagOfValue;
    std::map<S, E> mValueOfTag;
    S mNoTag;
};

template <class E>
class TagTable : public BasicTagTable<E, CV50::str> {
public:
    using BasicTagTable<E, CV50::str>::BasicTagTable;
};

// The table of an enumeration. Each enumeration defines its own table (an explicit
// specialisation) in one source file, filled during static construction: read it from main on.
template <class E>
class Tags {
public:
    static const TagTable<E> ms_tag_table;
};
