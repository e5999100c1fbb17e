// levelNeeds: the needs looked up in the resource manager's documents, and the level start's
// record of the first one missed.
#include "restaurant/level_needs.h"

#include "framework/resource_manager.h"

#include <tinyxml.h>

#include <sstream>
#include <string>
#include <vector>

namespace levelNeeds {

namespace {

using CV50::str;

// The blank-separated words of a need's list.
std::vector<std::string> Words(const char* list)
{
    std::istringstream in(list);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// "<a>/<b>", or the one that is not empty.
str Joined(const str& a, const std::string& b)
{
    // Skipping the slash for an empty start keeps a fault reading "level3/primus" rather than
    // "/level3/primus".
    return a.bytes() ? a + "/" + str(b.c_str()) : str(b.c_str());
}

} // namespace

str File(const sNeed& need, const char* object)
{
    str file(need.mFile);
    file.replace(str("{object}"), str(object), str::kAll);
    TResourceManager::ReplaceWorldName(file);
    return file;
}

// The text XmlRoot leaves in fault is dropped here, so a caller that gets null has to report it,
// as Find does.
const TiXmlElement* Start(const sNeed& need, const str& file)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    str fault;
    const TiXmlElement* root = resources ? resources->XmlRoot(file, fault) : nullptr;
    const std::string from(need.mFrom);
    // With mFrom "customer_places", a root of that tag is itself the start; under any other root
    // its first child of that tag is, or null if it has none.
    if (root && !from.empty() && root->Value() != from)
        root = root->FirstChildElement(from.c_str());
    return root;
}

const TiXmlElement* Find(const sNeed& need, const str& file, const str& path, int number)
{
    return Find(need, file, Start(need, file), str(need.mFrom), path, number);
}

const TiXmlElement* Find(const sNeed& need, const str& file, const TiXmlElement* from, const str& fromName,
                         const str& path, int number)
{
    // Start hands over its null without a line, so a file that did not load and a missing start
    // element are both reported here.
    if (!from) {
        buildRead::Fault(file, fromName.bytes() ? fromName : str("file"), str("missing"));
        return nullptr;
    }
    const TiXmlElement* element = from;
    str name = fromName;
    std::istringstream steps(path.get_utf8());
    // For "set6/place3" the steps are "set6", then "place3", and name grows along with element so
    // a fault tells how far the path held. An empty path gives no step and leaves element at from.
    for (std::string step; std::getline(steps, step, '/');) {
        name = Joined(name, step);
        element = element->FirstChildElement(step.c_str());
        if (!element) {
            buildRead::Fault(file, name, str("missing"));
            return nullptr;
        }
    }
    for (const std::string& child : Words(need.mChildren))
        if (!element->FirstChildElement(child.c_str())) {
            buildRead::Fault(file, Joined(name, child), str("missing"));
            return nullptr;
        }
    // Only the first "%d" of a pattern is filled: number 3 turns "pos_x%d" into "pos_x3". A
    // pattern without one ignores number.
    for (const std::string& pattern : Words(need.mAttributes)) {
        std::string named = pattern;
        if (const size_t at = named.find("%d"); at != std::string::npos)
            named.replace(at, 2, std::to_string(number));
        const str attribute(named.c_str());
        const char* value = element->Attribute(attribute.get_utf8());
        if (!value || !*value) {
            // name is still empty when the need has neither a start name nor a path, as with
            // kLinePlace, so the element's own tag stands in.
            buildRead::Fault(file, name.bytes() ? name : str(element->Value()),
                  value ? "\"" + attribute + "\" is empty" : "no " + attribute);
            return nullptr;
        }
    }
    return element;
}

} // namespace levelNeeds
