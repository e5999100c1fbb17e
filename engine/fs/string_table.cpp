// String files: rows found by their "<Row" and "<Data" markers only (the rest of the
// spreadsheet markup is not parsed), cells decoded as XML text.
#include "fs/string_table.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/qn_file.h"
#include "fs/xml.h"
#include "fs/zxml.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace CV50 {
namespace {

// Loads labelled texts from string files and fills their placeholders on lookup. Merging reads the
// whole resource, unpacks it when it is a container, then scans it row by row, taking the first
// cell as label and the second as text into the one map that lookups share. A lookup copies the
// text piece by piece and hands what stands between two percent signs to AppendToken. Any piece
// that cannot be filled turns the whole result into this marker.
constexpr const char* kMissingString = "#####";

// Reads a whole resource; false, with why in refusal, when it cannot be opened.
bool StringTableReadFile(str const& name, std::string& bytes, std::string& refusal)
{
    TFile* file = qn_open(name, kFileRead, &refusal);
    if (!file) {
        // The open gives a reason just for a file that is there but refused, so no reason means no
        // file.
        if (refusal.empty())
            refusal = "is missing";
        return false;
    }
    qn_seek(file, 0, kSeekEnd);
    const long size = qn_tell(file);
    qn_seek(file, 0, kSeekStart);
    // A negative size counts as empty, and the resize below cuts the buffer to the bytes really
    // read, so a short read leaves no zero bytes at the end.
    bytes.assign(size_t(size > 0 ? size : 0), '\0');
    bytes.resize(qn_read(file, bytes.data(), bytes.size()));
    qn_close(file);
    return true;
}

// Finds the next cell of a row: the text between the ">" closing a "<Data" start tag and the
// following "<". Absent when "<Data" is not found before the row's end.
bool StringTableCell(std::string_view text, size_t& cursor, size_t rowEnd, str& content)
{
    const size_t data = text.find("<Data", cursor);
    // The search runs over the whole text, so a hit may lie in a later row; the cursor then stays
    // put and the cell counts as absent.
    if (data == std::string_view::npos || data >= rowEnd)
        return false;
    const size_t open = text.find('>', data);
    if (open == std::string_view::npos) {
        cursor = text.size();
        return false;
    }
    size_t close = text.find('<', open + 1);
    if (close == std::string_view::npos)
        close = text.size();
    // For "<Data>Play</Data>" this decodes "Play" and leaves the cursor on the "<" of the end tag,
    // from where the row's next cell is sought.
    content = qnDecodeXmlString(str(text.data() + open + 1, close - open - 1), TIXML_ENCODING_UTF8);
    cursor = close;
    return true;
}

bool StringTableIsDigits(str const& token)
{
    const char* p = token.get_utf8();
    if (*p == '\0')
        return false;
    for (; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

} // namespace

bool TStringTable::LoadStringTable(str const& name)
{
    // Clearing comes first, so a load that fails leaves an empty table and not the earlier texts.
    mStrings.clear();
    return MergeStringTable(name);
}

// Both failures return before MergeText touches the map, which is what keeps the table unchanged.
// A text that is no well-formed XML still merges and answers true.
bool TStringTable::MergeStringTable(str const& name)
{
    std::string bytes, refusal;
    if (!StringTableReadFile(name, bytes, refusal)) {
        qnWriteDbg(str("ERROR: string file '") + name + "' " + str(refusal.c_str()) + "; its texts show their labels");
        return false;
    }
    if (ZxmlIsContainer(bytes.data(), bytes.size())) {
        std::string text;
        if (!ZxmlUnpack(bytes.data(), bytes.size(), text)) {
            qnWriteDbg(str("ERROR: MergeStringTable: damaged string file '") + name + "'");
            return false;
        }
        bytes.swap(text);
    }
    MergeText(bytes.data(), bytes.size());
    // The rows are found whatever else the file holds; one that is no whole XML text (cut short,
    // say) has lost the rows past its fault, whose texts show their labels: it is named once.
    TXmlDocument whole;
    // Quiet, because the line written below names the string file and the fault together.
    whole.SetQuiet(true);
    if (!whole.LoadText(bytes))
        qnWriteDbg(str("ERROR: string file '") + name + "' is damaged (" + str(whole.GetFault().c_str()) +
                   "); texts of the rows lost show their labels");
    return true;
}

void TStringTable::MergeText(const char* data, size_t size)
{
    const std::string_view text(data, size);
    size_t row = text.find("<Row");
    while (row != std::string_view::npos) {
        const size_t next = text.find("<Row", row + 4);
        const size_t rowEnd = next == std::string_view::npos ? text.size() : next;
        size_t cursor = row + 4;
        str label, value;
        if (StringTableCell(text, cursor, rowEnd, label)) {
            // A row with a label alone is stored with an empty text, so looking it up gives
            // nothing visible instead of "#####". A row without any cell adds no entry.
            if (!StringTableCell(text, cursor, rowEnd, value))
                value = str();
            mStrings[label] = value;
        }
        row = next;
    }
}

bool TStringTable::AppendLabel(str& out, str const& label) const
{
    const auto it = mStrings.find(label);
    if (it == mStrings.end())
        return false;
    out += it->second;
    return true;
}

// The token comes without its percent signs: empty stands for "%%", digits for an argument's
// number, anything else for a label. A referenced label's text is appended as it stands;
// placeholders inside it are not filled, so labels that name each other cannot loop.
bool TStringTable::AppendToken(str& out, str const& token, unsigned count, str const* arguments) const
{
    if (token.bytes() == 0) {
        out += str("%");
        return true;
    }
    if (!StringTableIsDigits(token))
        return AppendLabel(out, token);

    // Ten digits or more become 0 and are refused like "0", which keeps the number from
    // overflowing. With a count of 5, "2" takes arguments[1] and "6" fails.
    const unsigned long n = token.bytes() > 9 ? 0 : std::strtoul(token.get_utf8(), nullptr, 10);
    if (n < 1 || n > count)
        return false;
    str const& argument = arguments[n - 1];
    const char* a = argument.get_utf8();
    const int length = argument.bytes();
    // An argument may itself be a reference: "%%" gives a percent sign and "%MENU%" the text of
    // label MENU. Any other argument that begins with a percent sign makes the lookup fail.
    if (length == 0 || a[0] != '%') {
        out += argument;
        return true;
    }
    if (length == 2) {
        if (a[1] != '%')
            return false;
        out += str("%");
        return true;
    }
    if (length > 2 && a[length - 1] == '%')
        return AppendLabel(out, str(a + 1, static_cast<unsigned long>(length - 2)));
    return false;
}

// For "Level %1%!" with "3" as first argument, the loop copies "Level ", fills token "1" with "3",
// restarts after the closing percent sign and copies "!".
str TStringTable::GetString(str const& label, unsigned count, str const* arguments)
{
    const auto it = mStrings.find(label);
    bool ok = it != mStrings.end();
    str result;
    if (ok) {
        const str& text = it->second;
        const std::string_view chars(text.get_utf8(), size_t(text.bytes()));
        size_t start = 0;
        while (ok && start < chars.size()) {
            const size_t percent = chars.find('%', start);
            if (percent == std::string_view::npos) {
                result.append(chars.data() + start, chars.size() - start);
                break;
            }
            result.append(chars.data() + start, percent - start);
            const size_t close = chars.find('%', percent + 1);
            const size_t tokenEnd = close == std::string_view::npos ? chars.size() : close;
            const str token(chars.data() + percent + 1, tokenEnd - percent - 1);
            ok = AppendToken(result, token, count, arguments);
            if (close == std::string_view::npos) {
                // The last percent sign has no partner, so the rest of the text served as the
                // token. "50%" has an empty rest and still comes out as "50%", with this line
                // written.
                qnWriteDbg(str("Non-matched percent (%) escape found in string ") + label + ", '" + text + "'");
                start = percent + 1;
                if (ok)
                    result.append(chars.data() + start, chars.size() - start);
                break;
            }
            start = close + 1;
        }
    }
    if (!ok) {
        qnWriteDbg(str(" ##### : Missing string for label '") + label + "'");
        return str(kMissingString);
    }

    // The setting is read once per table, after the first lookup that succeeds, and kept; a later
    // change to it is not noticed.
    if (mStringTest < 0)
        mStringTest = TPlatform::IsEnabled(str("stringtest")) ? 1 : 0;
    if (mStringTest == 1) {
        str masked;
        // Spaces stay so that words keep their lengths: "New Game" becomes "xxx xxxx".
        // Placeholders are filled by now and are masked too.
        for (int i = 0, n = result.length_u(); i < n; ++i)
            masked += result[i] == ' ' ? int(' ') : int('x');
        result = masked;
    }
    return result;
}

str TStringTable::GetString(str const& label, str const& a1, str const& a2, str const& a3, str const& a4,
                            str const& a5)
{
    // The count is 5 however many arguments the caller gave, so "%3%" without a third one is
    // filled with an empty text, while "%6%" fails.
    const str arguments[5] = {a1, a2, a3, a4, a5};
    return GetString(label, 5, arguments);
}

void TStringTable::GetFlashStrings(std::vector<str>& labels) const
{
    // The caller's list may already hold labels, so growth, not emptiness, tells whether the first
    // form was found.
    const size_t before = labels.size();
    for (const auto& [label, text] : mStrings)
        if (std::string_view(label.get_utf8()).starts_with("FLASH_"))
            labels.push_back(label);
    if (labels.size() != before)
        return;
    for (const auto& [label, text] : mStrings) {
        int major = 0, minor = 0;
        if (std::sscanf(label.get_utf8(), "flash%2d_%2d", &major, &minor) != 0)
            labels.push_back(label);
    }
}

} // namespace CV50
