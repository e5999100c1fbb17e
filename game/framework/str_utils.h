// strUtils: the text forms of the game's data files turned into values (numbers separated by
// anything that is no number: points), and small helpers on file names and prefixes.
#pragma once
#include "core/rect.h"
#include "core/str.h"

class strUtils {
public:
    // The path with its extension replaced; the extension carries its own dot (or is empty to
    // strip it). A path ending in "/" is returned unchanged.
    static CV50::str changeFileExtension(CV50::str path, CV50::str extension);
    // From the last "." to the end, or empty when that dot is missing or inside a folder name.
    static CV50::str extractFileExtension(CV50::str path);
    // Exact, case-sensitive; every text starts with the empty prefix.
    static bool startWith(const CV50::str& text, const CV50::str& prefix);

    // A cursor over one text that reads the numbers in it one after the other.
    class StringParser {
    public:
        explicit StringParser(const CV50::str& text);
        // The next integer, saturated to the int range; the default (cursor unmoved) when no
        // digit or sign follows. A float text splits at its point: "3.5" reads 3, then 5.
        int ReadInt(int fallback);

    private:
        // The start of the next token made of the set's characters, or -1; moves past it.
        int NextToken(const char* set);

        CV50::str mText;
        int mCursor = 0; // a byte offset: the number characters are all ASCII
    };

    static CV50::TPoint strToPoint(CV50::str text, const CV50::TPoint& defaults);
};
