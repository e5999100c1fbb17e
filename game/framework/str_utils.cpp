// strUtils: the file-name and prefix helpers.
#include "framework/str_utils.h"

#include <cstring>

namespace {

// Index of the last dot that belongs to the file name (not to a folder), or -1.
int FileExtensionDot(const CV50::str& path)
{
    const int dot = path.find('.', CV50::str::kBackwards);
    const int slash = path.find('/', CV50::str::kBackwards);
    return dot > slash ? dot : -1;
}

} // namespace

CV50::str strUtils::changeFileExtension(CV50::str path, CV50::str extension)
{
    if (path.length_u() > 0 && path[-1] == '/')
        return path;
    const int dot = FileExtensionDot(path);
    return (dot >= 0 ? path.substr(0, dot) : path) + extension;
}

CV50::str strUtils::extractFileExtension(CV50::str path)
{
    const int dot = FileExtensionDot(path);
    return dot >= 0 ? path.substr(dot) : CV50::str();
}

bool strUtils::startWith(const CV50::str& text, const CV50::str& prefix)
{
    const int n = prefix.bytes();
    return text.bytes() >= n && std::memcmp(text.get_utf8(), prefix.get_utf8(), n) == 0;
}
