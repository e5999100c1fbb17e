// PSConfig: lookups in the resource manager's cached configuration documents.
#include "pirate/config.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/resource_manager.h"
#include "framework/str_utils.h"

#include <tinyxml.h>

namespace PSConfig {

const TiXmlElement* Root(const char* file, const char* rootTag)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::TXmlDocument* document = resources ? resources->GetXml(CV50::str(file)) : nullptr;
    const TiXmlElement* root = document ? document->FirstChildElement(rootTag) : nullptr;
    if (!root)
        CV50::qnWriteDbg(CV50::str::getFormattedUnsafe("ERROR: %s has no element \"%s\".", file, rootTag));
    return root;
}

const TiXmlElement* Child(const char* file, const char* rootTag, const CV50::str& name)
{
    const TiXmlElement* root = Root(file, rootTag);
    if (!root)
        return nullptr;
    const TiXmlElement* child = root->FirstChildElement(name.get_utf8());
    if (!child)
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: %s has no element \"%s\".", CV50::str(file), name));
    return child;
}

CV50::str Text(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return CV50::str(value ? value : "");
}

float Float(const TiXmlElement* element, const char* name)
{
    return Text(element, name).to_float();
}

int Int(const TiXmlElement* element, const char* name)
{
    return Text(element, name).to_int();
}

CV50::TVec2 Pair(const TiXmlElement* element, const char* name)
{
    return strUtils::strToVec2(Text(element, name));
}

} // namespace PSConfig
