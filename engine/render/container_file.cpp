// TContainerFile: class identity and splitting "container<part>" names.
#include "render/container_file.h"

#include <string>

namespace CV50 {

// The function's own address serves as the id, so it is distinct without a registry of classes.
TClassId TContainerFile::ClassId()
{
    return reinterpret_cast<TClassId>(&TContainerFile::ClassId);
}

str TContainerFile::GetContainerName(const str& name)
{
    const std::string text(name.get_utf8(), size_t(name.bytes()));
    const size_t open = text.rfind('<');
    // The last "<" splits the name, so "a<b<c>" gives "a<b".
    return open == std::string::npos ? name : str(text.substr(0, open).c_str());
}

str TContainerFile::GetContainedName(const str& name)
{
    const std::string text(name.get_utf8(), size_t(name.bytes()));
    const size_t open = text.rfind('<');
    const size_t close = text.rfind('>');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return str();
    // For "hero<run>" open is 4 and close is 8, so three characters from position 5 give "run".
    return str(text.substr(open + 1, close - open - 1).c_str());
}

} // namespace CV50
