// customerFile: the guests' files through the resource manager.
#include "restaurant/customer_file.h"

#include "assets/asset_faults.h"
#include "fs/xml.h"
#include "framework/resource_manager.h"
#include "framework/time_interval.h"

#include <tinyxml.h>

namespace customerFile {

const TiXmlElement* Root(const char* file, CV50::str& name)
{
    name = CV50::str(file);
    TResourceManager::ReplaceWorldName(name);
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::TXmlDocument* document = resources ? resources->GetXml(name) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    if (!root)
        CV50::qnWriteFaultOnce(CV50::str::getFormatted("ERROR: %s is missing or broken", name));
    return root;
}

const TiXmlElement* Child(const TiXmlElement* parent, const CV50::str& name, const CV50::str& file)
{
    const TiXmlElement* child = parent ? parent->FirstChildElement(name.get_utf8()) : nullptr;
    if (parent && !child)
        CV50::qnWriteFaultOnce(
            CV50::str::getFormatted("ERROR: %s: %s has no element %s", file, CV50::str(parent->Value()), name));
    return child;
}

void LoadInterval(sTimeInterval& interval, const TiXmlElement* kind, const char* name, const CV50::str& file)
{
    interval = sTimeInterval();
    if (const TiXmlElement* element = Child(kind, CV50::str(name), file))
        interval.load(element);
}

CV50::str KindElement(int kind)
{
    return CV50::str::getFormatted("customer%02d", kind + 1);
}

} // namespace customerFile
