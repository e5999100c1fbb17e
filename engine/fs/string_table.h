// TStringTable: every player-visible text by label, loaded from spreadsheet-style XML string
// files (plain or "ZXML"), with numbered-argument and label placeholders filled on lookup.
#pragma once
#include "core/str.h"

#include <map>
#include <vector>

namespace CV50 {

class TStringTable {
public:
    // Empties the table, then merges the file; true when the file was read.
    bool LoadStringTable(str const& name);
    // Adds the file's rows over the table (later texts replace earlier ones). False, with the
    // table unchanged, when the file cannot be opened or its container is damaged.
    bool MergeStringTable(str const& name);

    // The label's text with "%n%" (argument n, 1-based) and "%label%" placeholders filled and
    // "%%" as a percent sign; "#####" when the label, an argument or a referenced label is
    // missing.
    str GetString(str const& label, unsigned count, str const* arguments);
    str GetString(str const& label, str const& a1 = str(), str const& a2 = str(), str const& a3 = str(),
                  str const& a4 = str(), str const& a5 = str());

    // Appends the labels meant for the Flash movies: those beginning "FLASH_", or when there
    // are none, those of the older "flash<n>_<n>" form.
    void GetFlashStrings(std::vector<str>& labels) const;

private:
    // Appends what one placeholder token stands for; false when it cannot be filled.
    bool AppendToken(str& out, str const& token, unsigned count, str const* arguments) const;
    bool AppendLabel(str& out, str const& label) const;
    void MergeText(const char* text, size_t size);

    std::map<str, str> mStrings;
    int mStringTest = -1; // "stringtest", read at the first lookup that needs it
};

} // namespace CV50
