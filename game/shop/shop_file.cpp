// The shop file: taken from the resource manager's cache of the configuration.
#include "shop/shop_file.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "fs/xml.h"
#include "shell/user_data.h"
#include "shop/upgrades.h"

#include <set>
#include <tinyxml.h>

using CV50::str;

namespace shopfile {

namespace {
// The misses reported during this visit, as "file|element" (numbers out of range as
// "number|file: element attribute").
std::set<std::string>& Reported()
{
    // Lives as long as the program, so misses stay recorded from one visit to the next until
    // ResetReports empties the set.
    static std::set<std::string> reported;
    return reported;
}
} // namespace

str FileName()
{
    const TUserData* player = TUserData::GetInstance();
    // Without a player the file of mode 0 is named.
    return TUtils::ShopFile(player ? player->GetCurrGameMode() : 0);
}

const TiXmlElement* Root()
{
    TResourceManager* resources = TResourceManager::GetInstance();
    // The document stays in the resource manager's hands; callers only borrow the elements and
    // must not delete them.
    CV50::TXmlDocument* document = resources ? resources->GetXml(FileName()) : nullptr;
    const TiXmlElement* root = document ? document->FirstChildElement("shop") : nullptr;
    if (!root)
        ReportMissing(FileName(), str("shop"));
    return root;
}

const TiXmlElement* Upgrade(int id)
{
    // An id outside the catalogue gives null without a report, as there is no tag to name.
    if (id < 0 || id >= TSHUpgrades::kUpgrades)
        return nullptr;
    const TiXmlElement* root = Root();
    // Root has already reported the missing file, so the upgrade is not reported on top of it.
    if (!root)
        return nullptr;
    const str& tag = TSHUpgrades::msXmlTag[id];
    // The std::string copy supplies the terminating zero that TinyXML's C string needs. An upgrade
    // with no tag is never looked up and is reported by its number, such as "upgrade 12".
    const TiXmlElement* element = tag.bytes() ? root->FirstChildElement(std::string(tag.view()).c_str()) : nullptr;
    if (!element)
        ReportMissing(FileName(), tag.bytes() ? tag : str::getFormatted("upgrade %d", id));
    return element;
}

void ResetReports()
{
    Reported().clear();
}

std::shared_ptr<CV50::TTexture> Picture(str const& name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!resources)
        return nullptr;
    str full = name;
    TResourceManager::ReplaceWorldName(full);
    const auto known = resources->GetCatalogue().find(full);
    // Only names catalogued as a picture or an animation go on to the texture loader.
    const bool picture = known != resources->GetCatalogue().end() &&
                         (known->second == TResourceManager::kPicture || known->second == TResourceManager::kAnimation);
    // An empty name is no miss: it skips the report and goes to GetTexture as it is.
    if (full.bytes() && !picture) {
        // The insertion succeeds only the first time, which limits each name to one line per
        // visit. The prefix keeps pictures apart from the "file|element" keys.
        if (Reported().insert("picture|" + std::string(full.view())).second)
            CV50::qnWriteDbg(str::getFormatted("ERROR: The shop finds no picture \"%s\".", full));
        return nullptr;
    }
    return resources->GetTexture(full, false);
}

void ReportMissing(str const& file, str const& element)
{
    str name = file;
    // The world's folder goes into the key, so the same element missing in two worlds counts as
    // two misses.
    TResourceManager::ReplaceWorldName(name);
    if (Reported().insert(std::string(name.view()) + "|" + std::string(element.view())).second)
        CV50::qnWriteDbg(str::getFormatted("ERROR: The shop finds no element \"%s\" in %s.", element, name));
}

str Text(const TiXmlElement* element, const char* name)
{
    // A null element and an absent attribute both end as empty text, so callers need no check of
    // their own.
    const char* value = element ? element->Attribute(name) : nullptr;
    return str(value ? value : "");
}

int Int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return contentNumber::Int(element, name, range, 0, contentNumber::eOutOfRange::kClamp);
}

float Float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)
{
    return contentNumber::Float(element, name, range, 0.0f, contentNumber::eOutOfRange::kClamp);
}

int Cost(const TiXmlElement* element)
{
    // A missing element must not read as 0, which would be a price; it gets the catalogue's mark
    // for an upgrade that is not sold.
    return element ? shopfile::Int(element, "cost", contentNumber::kPrice) : TSHUpgrades::kNotSold;
}

str String(str const& label, str const& first, str const& second)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    // Before the table is loaded the label comes back unchanged, and the two fillings are not
    // used.
    return platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(label, first, second) : label;
}

} // namespace shopfile
