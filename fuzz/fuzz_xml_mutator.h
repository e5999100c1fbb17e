// Structure-aware mutation for the targets that read the game's XML content. Byte flips mostly
// break a document, so the inputs stop in the XML parser's error paths; this mutator keeps a
// well-formed document well-formed and varies what the readers look at: numbers (edge values
// among them), attribute values and names, element names and whole elements (removed, copied,
// nested). Names come from the input and from every XML file of the built "config/" folder, so
// attributes and elements a shipped file leaves out come in as well. Every other step is
// libFuzzer's own byte mutation: broken documents still come, and they run fast, while a
// structural step's document runs the reader through.
//
// A target opts in with FRYHAVEN_XML_MUTATOR(pick): pick 0 mutates the whole input; for a target
// whose first byte picks the file (and the level or world), pick is the number of files that byte
// chooses among: the byte keeps its file (its value modulo pick) while the rest may change.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fuzzxml {

struct sSpan {
    size_t begin = 0, end = 0;
    size_t size() const { return end - begin; }
};

struct sAttribute {
    sSpan all, name, value; // all: from the space before the name to the closing quote
};

struct sTag {
    sSpan all, name;
    bool closing = false, empty = false;
    std::vector<sAttribute> attributes;
};

// The markup of a text as far as it is well-formed: tags, balanced elements, and numbers in
// attribute values and in text between tags.
struct sDocument {
    std::vector<sTag> tags;
    std::vector<sSpan> elements;           // start of the start tag to the end of the end tag
    std::vector<std::pair<size_t, size_t>> elementNames; // start and (0 for "<x/>") end tag index
    std::vector<sSpan> numbers;
};

inline bool IsNameChar(char c)
{
    return c != 0 && !std::strchr(" \t\r\n<>/=\"'!?", c);
}

inline void FindNumbers(const std::string& text, sSpan span, std::vector<sSpan>& numbers)
{
    for (size_t i = span.begin; i < span.end;) {
        const char c = text[i];
        const bool afterName = i > span.begin && (std::isalpha((unsigned char)text[i - 1]) || text[i - 1] == '_');
        if (afterName || !(std::isdigit((unsigned char)c) || ((c == '-' || c == '.') && i + 1 < span.end &&
                                                               std::isdigit((unsigned char)text[i + 1])))) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < span.end && (std::isdigit((unsigned char)text[end]) || text[end] == '.' ||
                                  ((text[end] == 'e' || text[end] == 'E') && end + 1 < span.end &&
                                   (std::isdigit((unsigned char)text[end + 1]) || text[end + 1] == '-'))))
            end += (text[end] == 'e' || text[end] == 'E') ? 2 : 1;
        numbers.push_back({i, std::min(end, span.end)});
        i = end;
    }
}

// Reads one tag at text[at] == '<'; false where the markup is not a plain tag.
inline bool ReadTag(const std::string& text, size_t at, sTag& tag)
{
    size_t i = at + 1;
    tag.closing = i < text.size() && text[i] == '/';
    i += tag.closing;
    tag.name.begin = i;
    while (i < text.size() && IsNameChar(text[i]))
        ++i;
    tag.name.end = i;
    if (tag.name.size() == 0)
        return false;
    while (i < text.size()) {
        const size_t space = i;
        while (i < text.size() && std::isspace((unsigned char)text[i]))
            ++i;
        if (i >= text.size())
            return false;
        if (text[i] == '>' || (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>')) {
            tag.empty = text[i] == '/';
            tag.all = {at, i + (tag.empty ? 2 : 1)};
            return !(tag.closing && (tag.empty || !tag.attributes.empty()));
        }
        sAttribute attribute;
        attribute.all.begin = space;
        attribute.name.begin = i;
        while (i < text.size() && IsNameChar(text[i]))
            ++i;
        attribute.name.end = i;
        if (attribute.name.size() == 0 || i == space || i + 1 >= text.size() || text[i] != '=' ||
            (text[i + 1] != '"' && text[i + 1] != '\''))
            return false;
        const size_t close = text.find(text[i + 1], i + 2);
        if (close == std::string::npos)
            return false;
        attribute.value = {i + 2, close};
        attribute.all.end = i = close + 1;
        tag.attributes.push_back(attribute);
    }
    return false;
}

inline sDocument Read(const std::string& text, size_t from)
{
    sDocument document;
    std::vector<size_t> open;
    size_t textStart = from;
    for (size_t i = text.find('<', from); i != std::string::npos; i = text.find('<', i)) {
        FindNumbers(text, {textStart, i}, document.numbers);
        if (text.compare(i, 4, "<!--") == 0 || text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
            const char* close = text.compare(i, 4, "<!--") == 0 ? "-->" : ">";
            const size_t end = text.find(close, i + 2);
            if (end == std::string::npos)
                break;
            textStart = i = end + std::strlen(close);
            continue;
        }
        sTag tag;
        if (!ReadTag(text, i, tag))
            break;
        for (const sAttribute& attribute : tag.attributes)
            FindNumbers(text, attribute.value, document.numbers);
        const size_t index = document.tags.size();
        document.tags.push_back(tag);
        if (tag.empty) {
            document.elements.push_back(tag.all);
            document.elementNames.push_back({index, 0});
        } else if (!tag.closing) {
            open.push_back(index);
        } else if (!open.empty()) {
            const sTag& start = document.tags[open.back()];
            if (text.compare(start.name.begin, start.name.size(), text, tag.name.begin, tag.name.size()) != 0)
                break;
            document.elements.push_back({start.all.begin, tag.all.end});
            document.elementNames.push_back({open.back(), index});
            open.pop_back();
        }
        textStart = i = tag.all.end;
    }
    return document;
}

// Element and attribute names of every XML file of the built configuration, read once.
struct sNames {
    std::vector<std::string> elements, attributes;
};

inline const sNames& ShippedNames()
{
    static const sNames names = [] {
        sNames found;
        std::error_code error;
        const std::filesystem::path config = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config";
        for (auto it = std::filesystem::recursive_directory_iterator(config, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().extension() != ".xml")
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const sDocument document = Read(text, 0);
            for (const sTag& tag : document.tags) {
                found.elements.push_back(text.substr(tag.name.begin, tag.name.size()));
                for (const sAttribute& attribute : tag.attributes)
                    found.attributes.push_back(text.substr(attribute.name.begin, attribute.name.size()));
            }
        }
        for (std::vector<std::string>* list : {&found.elements, &found.attributes}) {
            std::sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
        return found;
    }();
    return names;
}

inline const char* const kEdgeNumbers[] = {
    "-1", "0", "1", "2", "-2147483648", "2147483647", "2147483648", "4294967295", "4294967296",
    "65535", "65536", "255", "256", "1e30", "-1e30", "1e-30", "NaN", "inf", "-inf", "0.5", "-0.0",
    "99999999999999999999", "1e308", "3.4e38",
};

class cMutator {
public:
    static constexpr size_t kLargestCopy = 256;

    cMutator(std::string text, size_t from, unsigned seed)
        : mText(std::move(text)), mRandom(seed), mDocument(Read(mText, from))
    {
    }

    // One structural change; false when the document offers nothing for the one drawn.
    bool Step()
    {
        switch (Below(9)) {
        case 0: return ChangeNumber();
        case 1: return ChangeNumber();
        case 2: return CopyValue();
        case 3: return RenameAttribute();
        case 4: return RemoveAttribute();
        case 5: return AddAttribute();
        case 6: return RemoveElement();
        case 7: return CopyElement();
        default: return RenameElement();
        }
    }

    const std::string& Text() const { return mText; }

private:
    size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(mRandom) : 0; }

    template <class List>
    const auto& Any(const List& list) { return list[Below(std::size(list))]; }

    std::string Cut(sSpan span) const { return mText.substr(span.begin, span.size()); }

    void Replace(sSpan span, const std::string& with) { mText.replace(span.begin, span.size(), with); }

    struct sPlace {
        const sTag* tag;
        const sAttribute* attribute;
    };

    std::optional<sPlace> AnyAttribute()
    {
        std::vector<sPlace> all;
        for (const sTag& tag : mDocument.tags)
            for (const sAttribute& attribute : tag.attributes)
                all.push_back({&tag, &attribute});
        return all.empty() ? std::nullopt : std::optional<sPlace>(Any(all));
    }

    // A second attribute of one name is the XML parser's error, not the reader's.
    bool Has(const sTag& tag, const std::string& name) const
    {
        for (const sAttribute& attribute : tag.attributes)
            if (mText.compare(attribute.name.begin, attribute.name.size(), name) == 0)
                return true;
        return false;
    }

    // Any element but the root, which is the one that starts first.
    std::optional<size_t> AnyInner()
    {
        if (mDocument.elements.size() < 2)
            return std::nullopt;
        const auto root = std::min_element(mDocument.elements.begin(), mDocument.elements.end(),
                                           [](sSpan a, sSpan b) { return a.begin < b.begin; });
        const size_t which = Below(mDocument.elements.size() - 1);
        return which + (which >= size_t(root - mDocument.elements.begin()));
    }

    // A name from the input or, one time in three, from the shipped files.
    std::string AnyName(bool element)
    {
        const sNames& shipped = ShippedNames();
        const std::vector<std::string>& list = element ? shipped.elements : shipped.attributes;
        if (!list.empty() && Below(3) == 0)
            return Any(list);
        std::vector<sSpan> own;
        for (const sTag& tag : mDocument.tags) {
            if (element)
                own.push_back(tag.name);
            for (const sAttribute& attribute : tag.attributes)
                if (!element)
                    own.push_back(attribute.name);
        }
        if (own.empty())
            return list.empty() ? "a" : Any(list);
        return Cut(Any(own));
    }

    std::string NewNumber(const std::string& old)
    {
        if (Below(2) == 0)
            return Any(kEdgeNumbers);
        const double value = std::strtod(old.c_str(), nullptr);
        const double changed[] = {value + 1, value - 1, -value, value * 2, value * 1000, value / 2};
        char out[64];
        std::snprintf(out, sizeof out, "%.10g", Any(changed));
        return out;
    }

    bool ChangeNumber()
    {
        if (mDocument.numbers.empty())
            return false;
        const sSpan number = Any(mDocument.numbers);
        Replace(number, NewNumber(Cut(number)));
        return true;
    }

    bool CopyValue()
    {
        const auto to = AnyAttribute();
        if (!to)
            return false;
        const sSpan target = to->attribute->value;
        std::string value = Below(4) == 0 ? std::string() : Cut(AnyAttribute()->attribute->value);
        value.erase(std::remove(value.begin(), value.end(), mText[target.end]), value.end());
        Replace(target, value);
        return true;
    }

    bool RenameAttribute()
    {
        const auto place = AnyAttribute();
        const std::string name = AnyName(false);
        if (!place || Has(*place->tag, name))
            return false;
        Replace(place->attribute->name, name);
        return true;
    }

    bool RemoveAttribute()
    {
        const auto place = AnyAttribute();
        if (!place)
            return false;
        Replace(place->attribute->all, "");
        return true;
    }

    // A new attribute (a name seen anywhere, a number) before the end of a start tag.
    bool AddAttribute()
    {
        std::vector<const sTag*> starts;
        for (const sTag& tag : mDocument.tags)
            if (!tag.closing)
                starts.push_back(&tag);
        if (starts.empty())
            return false;
        const sTag& tag = *Any(starts);
        const std::string name = AnyName(false);
        if (Has(tag, name))
            return false;
        const std::string value = Below(2) ? Any(kEdgeNumbers) : NewNumber("1");
        mText.insert(tag.all.end - (tag.empty ? 2 : 1), " " + name + "=\"" + value + "\"");
        return true;
    }

    bool RemoveElement()
    {
        const auto which = AnyInner();
        if (!which)
            return false;
        Replace(mDocument.elements[*which], "");
        return true;
    }

    // A copy of a small element (not the root) after another one (not the root) or inside another
    // element after its start tag. Copies of large ones would grow the inputs, and slow every run
    // of them, faster than they find anything.
    bool CopyElement()
    {
        const auto copied = AnyInner();
        if (!copied || mDocument.elements[*copied].size() > kLargestCopy)
            return false;
        const std::string copy = Cut(mDocument.elements[*copied]);
        const size_t which = Below(mDocument.elements.size());
        const sTag& start = mDocument.tags[mDocument.elementNames[which].first];
        const auto beside = AnyInner();
        if (!start.empty && (Below(2) == 0 || !beside))
            mText.insert(start.all.end, copy);
        else
            mText.insert(mDocument.elements[*beside].end, copy);
        return true;
    }

    // Another name for an element in its start and end tags, or its number suffix changed
    // ("customer3" to "customer4" or "customer2147483647").
    bool RenameElement()
    {
        if (mDocument.elementNames.empty())
            return false;
        const auto [startIndex, endIndex] = Any(mDocument.elementNames);
        const sSpan name = mDocument.tags[startIndex].name;
        std::string renamed = Cut(name);
        const size_t digits = renamed.find_last_not_of("0123456789") + 1;
        if (digits < renamed.size() && digits > 0 && Below(2) == 0)
            renamed = renamed.substr(0, digits) + std::to_string(Below(3) == 0 ? 2147483647 : Below(12));
        else
            renamed = AnyName(true);
        if (endIndex)
            Replace(mDocument.tags[endIndex].name, renamed); // the later one first: offsets hold
        Replace(name, renamed);
        return true;
    }

    std::string mText;
    std::minstd_rand mRandom;
    sDocument mDocument;
};

// The mutation of data[0, size) in place within maxSize; byteMutate(data, size, maxSize) is the
// byte mutation it falls back to. Returns the new size.
template <class ByteMutate>
size_t Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed, unsigned pick, ByteMutate&& byteMutate)
{
    std::minstd_rand random(seed);
    const size_t from = pick ? 1 : 0;
    if (size < from + 1 || random() % 2 == 0) {
        if (size <= from || maxSize <= from)
            return byteMutate(data, size, maxSize);
        return from + byteMutate(data + from, size - from, maxSize - from);
    }
    cMutator mutator(std::string(reinterpret_cast<const char*>(data), size), from, unsigned(random()));
    bool changed = false;
    for (unsigned steps = 1 + unsigned(random() % 3), tries = 0; steps > 0 && tries < 10; ++tries)
        if (mutator.Step()) {
            changed = true;
            --steps;
            mutator = cMutator(mutator.Text(), from, unsigned(random()));
        }
    std::string text = mutator.Text();
    // Another level or world for the same file, one time in four.
    if (pick && random() % 4 == 0)
        text[0] = char(uint8_t(text[0]) % pick + pick * (random() % (256 / pick)));
    if (!changed || text.size() > maxSize)
        return from + byteMutate(data + from, size - from, maxSize - from);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

} // namespace fuzzxml

// The hook libFuzzer calls instead of its own mutation, in the libFuzzer programs only (the
// replay program holds every target and needs none).
#ifdef FRYHAVEN_LIBFUZZER
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);
#define FRYHAVEN_XML_MUTATOR(pick)                                                                  \
    extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) \
    {                                                                                               \
        return fuzzxml::Mutate(data, size, maxSize, seed, pick, LLVMFuzzerMutate);                  \
    }
#else
#define FRYHAVEN_XML_MUTATOR(pick)
#endif
