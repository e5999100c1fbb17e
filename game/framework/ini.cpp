// TIni: parsing runs over the file's bytes in one pass; malformed lines are dropped as the
// syntax defines, never reported, and a file that cannot be opened is its reader's to name.
#include "framework/ini.h"

#include "fs/file.h"

namespace {

bool IsIniBlank(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool IsIniLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

CV50::str IniText(const std::string& bytes)
{
    return CV50::str(bytes.data(), bytes.size());
}

} // namespace

TIni::TIni(const CV50::str& name) : mFileName(name)
{
    ParseFile(mFileName);
}

CV50::str TIni::Get(const CV50::str& section, const CV50::str& key) const
{
    auto s = mTable.find(section);
    if (s == mTable.end())
        return {};
    auto k = s->second.find(key);
    return k == s->second.end() ? CV50::str() : k->second;
}

bool TIni::SectionExist(const CV50::str& section) const
{
    return mTable.count(section) != 0;
}

void TIni::Reload()
{
    ParseFile(mFileName);
}

void TIni::ParseFile(const CV50::str& name)
{
    mFault = CV50::str();
    if (!CV50::TFile::Exists(name))
        return;
    CV50::TFile file;
    std::string refusal;
    if (!file.Open(name, CV50::kFileRead, &refusal)) {
        mFault = CV50::str(refusal.empty() ? "cannot be opened" : refusal.c_str());
        return;
    }
    const long size = file.Size();
    std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    bytes.resize(file.Read(bytes.data(), bytes.size()));

    sReader in{bytes};
    std::string section, key, value;
    while (ReadSection(in, section)) {
        auto& entries = mTable[IniText(section)];
        for (;;) {
            const eStep step = ReadValue(in, key, value);
            if (step == eStep::kPair)
                entries[IniText(key)] = IniText(value);
            else if (step == eStep::kNextSection || in.AtEnd())
                break;
        }
    }
}

bool TIni::ReadSection(sReader& in, std::string& section)
{
    while (!in.AtEnd() && in.Next() != '[') {
    }
    if (in.AtEnd())
        return false;
    section.clear();
    for (;;) {
        if (in.AtEnd())
            return false; // a header cut short by the end of the data is no header
        const char c = in.Next();
        if (c == ']')
            break;
        section += c;
    }
    while (!in.AtEnd() && !IsIniLineEnd(in.Next())) {
    }
    return true;
}

TIni::eStep TIni::ReadValue(sReader& in, std::string& key, std::string& value)
{
    key.clear();
    value.clear();

    while (!in.AtEnd() && IsIniBlank(in.bytes[in.pos]))
        ++in.pos;
    if (in.AtEnd())
        return eStep::kNothing;
    if (in.bytes[in.pos] == '[')
        return eStep::kNextSection;

    // The key: blanks vanish (so a key may run on past a line end); a "/" comments out the
    // rest of the line and with it the whole entry.
    bool comment = false;
    for (;;) {
        if (in.AtEnd())
            return eStep::kNothing;
        const char c = in.Next();
        if (comment) {
            if (IsIniLineEnd(c))
                return eStep::kNothing;
        } else if (c == '/') {
            comment = true;
        } else if (c == '=' && !key.empty()) {
            break;
        } else if (!IsIniBlank(c)) {
            key += c;
        }
    }

    // The value. A "/" outside quotes is held back one byte: a second "/" makes a comment,
    // anything else writes the held "/" first.
    char previous = '=';
    int quotes = 0;
    comment = false;
    while (!in.AtEnd()) {
        const char c = in.Next();
        if (quotes != 1 && previous == '/') {
            if (c == '/')
                comment = true;
            else if (!comment)
                value += '/';
        }
        if (previous != '\\' && c == '"')
            ++quotes;
        if (quotes == 1 && previous == '\\')
            value += c == '"' ? '"' : '\\';
        if (IsIniLineEnd(c))
            return eStep::kPair;
        previous = c;
        if (comment)
            continue;
        if (quotes == 1) {
            if (c != '\t' && c != '"' && c != '\\')
                value += c;
        } else if (quotes == 0) {
            if (!IsIniBlank(c) && c != '/')
                value += c;
        }
    }
    return eStep::kPair;
}
