// Numbered children: one pass over the parent's children, however large the stated count.
#include "framework/numbered_children.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <map>

namespace {

// The number that follows the prefix, or 0 when the name is not prefix + "%d" of a positive k.
unsigned long NumberAfterPrefix(const char* name, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (std::strncmp(name, prefix, n) != 0)
        return 0;
    const char* digits = name + n;
    if (*digits < '1' || *digits > '9')
        return 0;
    unsigned long k = 0;
    for (; *digits; ++digits) {
        if (!std::isdigit(static_cast<unsigned char>(*digits)))
            return 0;
        const unsigned long d = static_cast<unsigned long>(*digits - '0');
        if (k > (ULONG_MAX - d) / 10)
            return 0;
        k = k * 10 + d;
    }
    return k;
}

} // namespace

std::vector<std::pair<unsigned long, const TiXmlElement*>>
qnNumberedChildren(const TiXmlElement* parent, const char* prefix, unsigned long count)
{
    std::map<unsigned long, const TiXmlElement*> found;
    if (parent) {
        for (const TiXmlElement* child = parent->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            const unsigned long k = NumberAfterPrefix(child->Value(), prefix);
            if (k >= 1 && k <= count)
                found.emplace(k, child);
        }
    }
    return {found.begin(), found.end()};
}
