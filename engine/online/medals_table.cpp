// TQnMedalsTable: the server text of a medal list and its submitted marks.
#include "online/medals_table.h"

#include <string>

namespace CV50 {

namespace {

// Values are written inside quotes: the characters XML reads as mark-up are escaped.
void MedalAppendValue(std::string& out, str const& value)
{
    for (char c : value.view()) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

} // namespace

str TQnMedalsTable::GenerateServerString(bool withMode) const
{
    std::string out;
    for (TQnMedal const& medal : medals) {
        out += "<medal name=\"";
        MedalAppendValue(out, medal.name);
        out += "\" per=\"";
        MedalAppendValue(out, medal.type);
        out += '"';
        if (withMode && medal.type == str("type")) {
            out += " type=\"";
            MedalAppendValue(out, medal.mode);
            out += '"';
        }
        out += "/>";
    }
    return str(std::string_view(out));
}

void TQnMedalsTable::MarkAsSubmitted()
{
    for (TQnMedal& medal : medals)
        medal.submitted = true;
}

int TQnMedalsTable::CountUnsubmitted() const
{
    int count = 0;
    for (TQnMedal const& medal : medals)
        count += medal.submitted ? 0 : 1;
    return count;
}

} // namespace CV50
