// TIni: the reader of the game's INI files (cutscene index, cutscene and menu scenes). A file
// becomes a table of section to (key to value) texts. The syntax is the game's own: blanks are
// removed from keys and unquoted values, double quotes keep blanks, and "//" (or a "/" in a key)
// starts a comment.
#pragma once
#include "core/str.h"

#include <map>
#include <set>
#include <string>

class TIni {
public:
    // Stores the resource name and parses the file; a missing file gives an empty table.
    explicit TIni(const CV50::str& name);

    // The value, or the empty text when the section or the key is absent. Names are exact:
    // case and blanks count.
    CV50::str Get(const CV50::str& section, const CV50::str& key) const;
    bool SectionExist(const CV50::str& section) const;
    // The resource name it was read from.
    const CV50::str& GetFileName() const { return mFileName; }
    // Why the file gave no table ("is a FIFO, not a file"), as its last reading found; empty when
    // it was read or is missing. The table writes no line: its reader names the fault (the
    // resource manager's GetIni, once).
    const CV50::str& GetFault() const { return mFault; }
    // The places ("file: [section] key") whose numbers the readers named already: each is named
    // once while the table stands, however many objects read it.
    std::set<CV50::str>& NamedNumbers() const { return mNamedNumbers; }
    // Parses the file again into the same table: values found again replace the stored ones,
    // entries no longer in the file stay.
    void Reload();

private:
    // Where a parse step stopped.
    enum class eStep { kPair, kNextSection, kNothing };

    // A cursor over the file's bytes.
    struct sReader {
        const std::string& bytes;
        size_t pos = 0;
        bool AtEnd() const { return pos >= bytes.size(); }
        char Next() { return bytes[pos++]; }
    };

    void ParseFile(const CV50::str& name);
    // Moves past the next "[" and reads the header's name; false when the data ends first.
    static bool ReadSection(sReader& in, std::string& section);
    static eStep ReadValue(sReader& in, std::string& key, std::string& value);

    CV50::str mFileName;
    CV50::str mFault;
    std::map<CV50::str, std::map<CV50::str, CV50::str>> mTable;
    mutable std::set<CV50::str> mNamedNumbers;
};
