// strUtils: small helpers on file names and prefixes.
#pragma once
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
};
