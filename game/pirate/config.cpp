// PSConfig: lookups in the resource manager's cached configuration documents.
#include "pirate/config.h"

#include "fs/xml.h"
#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "framework/build_read.h"

#include <tinyxml.h>

namespace PSConfig {

const TiXmlElement* Root(const char* file, const char* rootTag)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::TXmlDocument* document = resources ? resources->GetXml(CV50::str(file)) : nullptr;
    const TiXmlElement* root = document ? document->FirstChildElement(rootTag) : nullptr;
    if (!root)
        buildRead::Fault(CV50::str(file), CV50::str(rootTag), CV50::str("missing"));
    return root;
}

const TiXmlElement* Child(const char* file, const char* rootTag, const CV50::str& name)
{
    return Required(file, Root(file, rootTag), name);
}

const TiXmlElement* Required(const char* file, const TiXmlElement* parent, const CV50::str& name)
{
    if (!parent)
        return nullptr;
    const TiXmlElement* child = parent->FirstChildElement(name.get_utf8());
    if (!child)
        buildRead::Fault(CV50::str(file), CV50::str(parent->Value()) + "/" + name, CV50::str("missing"));
    return child;
}

CV50::str Text(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return CV50::str(value ? value : "");
}

float Float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return contentNumber::Float(element, name, range, 0.0f, contentNumber::eOutOfRange::kClamp);
}

CV50::TVec2 Pair(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return contentNumber::Vec2(element, name, range);
}

int Int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return contentNumber::Int(element, name, range, 0, contentNumber::eOutOfRange::kClamp);
}

int Layer(const TiXmlElement* element, const char* name)
{
    return contentNumber::Int(element, name, contentNumber::kLayer);
}

} // namespace PSConfig
