// The shop file of the current world ("config/{world}/shop_expert.xml" in the expert story,
// otherwise "config/{world}/shop.xml"), which places and prices the upgrades, and the small
// XML readings the shop shares. A missing file or element is reported once per visit with an
// "ERROR: " line naming both, and reads as null.
#pragma once
#include "core/str.h"
#include "framework/content_number.h"

#include <memory>

class TiXmlElement;
namespace CV50 {
class TTexture;
}

namespace shopfile {

// The name of the current world's shop file.
CV50::str FileName();
// The file's "shop" element.
const TiXmlElement* Root();
// The element of upgrade id 0 to 47 under "shop" (its catalogue tag).
const TiXmlElement* Upgrade(int id);
// Forgets which misses were reported: each visit reports its own.
void ResetReports();
// Reports a missing file or element of any file the shop reads, once per visit.
void ReportMissing(CV50::str const& file, CV50::str const& element);

// A picture the shop shows ("{world}" stands for the world's folder). One the built content
// lacks is reported once per visit with an "ERROR: " line naming it and reads as null, so
// nothing else is asked to load it.
std::shared_ptr<CV50::TTexture> Picture(CV50::str const& name);

// An attribute as text (empty when absent), int and float (0 when absent; out of the range, or
// present but no number, an "ERROR: " line and the nearer end or 0; every button reads the
// strip's numbers, each named once). A null element reads as empty.
CV50::str Text(const TiXmlElement* element, const char* name);
int Int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range);
float Float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range);
// An upgrade's "cost" within contentNumber::kPrice (never negative); not sold without an element.
int Cost(const TiXmlElement* element);

// The string table's text of a label with its "%1%" and "%2%" filled in (the label itself
// before the table is loaded).
CV50::str String(CV50::str const& label, CV50::str const& first = CV50::str(), CV50::str const& second = CV50::str());

} // namespace shopfile
