// The small text readers the COLLADA parser shares between its passes: attributes, element
// texts, "#id" references, words split on any white space and whole numbers that must fill
// their word. None of them reads past the text it is given.
#pragma once
#include <tinyxml.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace CV50::dae {

inline std::string_view Attribute(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? std::string_view(value) : std::string_view();
}

inline std::string_view Text(const TiXmlElement& element)
{
    const char* text = element.GetText();
    return text ? std::string_view(text) : std::string_view();
}

// A "#id" reference without its first character.
inline std::string WithoutFirst(std::string_view value)
{
    return std::string(value.empty() ? value : value.substr(1));
}

inline std::string Reference(const TiXmlElement& element, const char* name)
{
    return WithoutFirst(Attribute(element, name));
}

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The words of a text separated by any white space.
inline std::vector<std::string_view> SplitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        const size_t start = at;
        while (at < text.size() && !IsSpace(text[at]))
            ++at;
        if (at > start)
            words.push_back(text.substr(start, at - start));
    }
    return words;
}

template <class T>
bool ParseNumber(std::string_view word, T& value)
{
    const char* end = word.data() + word.size();
    const std::from_chars_result result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// A whole-number attribute; `fallback` when absent, false when present and not a number in
// [0, limit].
inline bool UnsignedAttribute(const TiXmlElement& element, const char* name, unsigned fallback, unsigned limit,
                              unsigned& value)
{
    const std::string_view text = Attribute(element, name);
    if (text.empty()) {
        value = fallback;
        return true;
    }
    return ParseNumber(text, value) && value <= limit;
}

// The first child of that name, or null.
inline const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

} // namespace CV50::dae
