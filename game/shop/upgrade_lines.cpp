// The upgrade lines: read from the resource manager's cache, checked line by line.
#include "shop/upgrade_lines.h"

#include "core/debug.h"
#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "fs/xml.h"
#include "restaurant/score_sys.h"
#include "shop/upgrades.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <tinyxml.h>

namespace {

// UpgradeId reads with this range and then clamps to the last id. A changed number of upgrades
// stops the build here until the range follows, so the two limits cannot drift apart.
static_assert(contentNumber::kUpgrade.mMax == TSHUpgrades::kUpgrades - 1, "the upgrade ids' range is the shop's");

// Reads one line's element; the first fault found is kept as the reason to leave it out. A number
// out of its range, or no number, is named by the ranged reader's line, which says the line is
// left out, once while the table stands however many worlds' shops read it: the line is then left
// out without a second line.
class TLineReader {
public:
    explicit TLineReader(const std::string& label) : mLabel(label) {}

    // Empty while nothing is wrong, and also after a refused number, which has already been
    // reported; Load prints a line only when there is text here.
    std::string mFault;

    bool Failed() const { return !mFault.empty() || mNumberRefused; }
    void Fail(std::string const& why)
    {
        if (mFault.empty())
            mFault = why;
    }

    // A whole number attribute within its range; absent gives the fallback, anything else is a
    // fault.
    int Int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range, int fallback)
    {
        // Only an absent attribute takes the fallback quietly; one that is present but empty is
        // still read as a number.
        const char* text = element->Attribute(name);
        return text ? Whole(element, name, text, range, fallback) : fallback;
    }

    // A whole number text of the attribute within its range, or the fallback and a fault.
    int Whole(const TiXmlElement* element, const char* name, const char* text, const contentNumber::sRange& range,
              int fallback)
    {
        // With kRefuse a number outside the range gives no value at all rather than the nearest
        // limit, so it lands in the branch below.
        const CV50::rangedNumber::sReading reading =
            CV50::rangedNumber::Read(text, range, contentNumber::eOutOfRange::kRefuse);
        if (!reading.mValue) {
            CV50::rangedNumber::Report(CV50::rangedNumber::TPlace(element, name),
                                       reading.mFault + CV50::str::getFormatted("; the shop leaves out the line \"%s\"",
                                                                                CV50::str(mLabel.c_str())));
            mNumberRefused = true;
            return fallback;
        }
        // Compares the number with its truncated self: 2.5 against 2 is a fault, while a value
        // equal to 2 passes.
        if (*reading.mValue != std::trunc(*reading.mValue)) {
            Fail(std::string("\"") + name + "\" is not a whole number: \"" + text + "\"");
            return fallback;
        }
        return contentNumber::ToInt(*reading.mValue);
    }

    // A record field named by its save key.
    int32_t TLevelData::*Field(const TiXmlElement* element, const char* name)
    {
        const char* text = element->Attribute(name);
        for (TLevelData::TSavedField const& field : TLevelData::SavedFields())
            if (text && std::string(text) == field.mSuffix)
                return field.mField;
        Fail(std::string("no record field \"") + (text ? text : "") + "\"");
        // Any valid member will do, since the failed line is dropped; it spares the callers a null
        // member pointer.
        return &TLevelData::mCounters;
    }

    // The fallback of -1 turns a missing id into a fault. Decorations pass a lower limit than the
    // table's end, so an id can be inside the reader's range and still be refused here.
    int UpgradeId(const TiXmlElement* element, const char* name, int last = TSHUpgrades::kUpgrades - 1)
    {
        const int id = Int(element, name, contentNumber::kUpgrade, -1);
        if (!Failed() && (id < 0 || id > last))
            Fail(std::string("\"") + name + "\" is no upgrade id the line can use");
        // Keeps the result inside the table even for a failed line: -1 becomes 0.
        return std::clamp(id, 0, last);
    }

    // An absent attribute means the same as "never"; any other unknown word is a fault, and the
    // value returned then no longer matters.
    TSHLineStep::THide Hide(const TiXmlElement* element)
    {
        const char* text = element->Attribute("hide");
        const std::string hide = text ? text : "never";
        if (hide == "owned")
            return TSHLineStep::kOwned;
        if (hide == "next_owned")
            return TSHLineStep::kNextOwned;
        if (hide == "next")
            return TSHLineStep::kNext;
        if (hide != "never")
            Fail("unknown \"hide\": \"" + hide + "\"");
        return TSHLineStep::kNever;
    }

    // The worlds listed in "worlds" (all when absent) hold the given one.
    bool InWorld(const TiXmlElement* element, int world)
    {
        const char* text = element->Attribute("worlds");
        if (!text)
            return true;
        std::istringstream words(text);
        bool found = false;
        bool listed = false;
        // Whole stands before the "||" so that each word is read even after a match: for world 2,
        // "2 x" is found and still refused for the "x". The fallback 0 matches no world, as worlds
        // start at 1.
        for (std::string word; words >> word; listed = true)
            found = Whole(element, "worlds", word.c_str(), contentNumber::kWorld, 0) == world || found;
        // The attribute is there but holds only blanks, which is not the same as leaving it out:
        // that means all worlds.
        if (!listed)
            Fail("\"worlds\" lists no world");
        return found;
    }

    TSHLine Decoration(const TiXmlElement* element)
    {
        TSHLine line;
        line.mDecoration = true;
        // The two variants are the ids right after the base, so the base has to stop two short of
        // the last id. A base of 13 takes 13, 14 and 15.
        line.mBase = UpgradeId(element, "base", TSHUpgrades::kUpgrades - 3);
        line.mDecorationField = Field(element, "field");
        return line;
    }

    // Reading goes on after a fault, so the result may hold placeholder values; the caller must
    // ask Failed() before using it.
    TSHLine Line(const TiXmlElement* element)
    {
        TSHLine line;
        line.mFromLevel = unsigned(Int(element, "from_level", contentNumber::kStoryLevel, 0));
        if (const char* required = element->Attribute("requires")) {
            line.mNeedsApprentice = std::string(required) == "apprentice";
            if (!line.mNeedsApprentice)
                Fail(std::string("unknown \"requires\": \"") + required + "\"");
        }
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            // The child is still read as a step, but the line is already lost and only the first
            // fault is kept as text.
            if (child->ValueStr() != "step")
                Fail("unknown element <" + child->ValueStr() + ">");
            TSHLineStep step;
            step.mId = UpgradeId(child, "id");
            step.mField = Field(child, "field");
            // The fallback only fills the field; the check below makes a missing "at" a fault,
            // since ownership of the step depends on it.
            step.mAt = Int(child, "at", contentNumber::kSmallCount, -1);
            if (!child->Attribute("at"))
                Fail("a step without \"at\"");
            step.mHide = Hide(child);
            const char* newMark = child->Attribute("new");
            if (newMark && std::string(newMark) != "never")
                Fail(std::string("unknown \"new\": \"") + newMark + "\"");
            // The only accepted text is "never", so being present is enough: any other word has
            // already failed the line.
            step.mNeverNew = newMark != nullptr;
            step.mFront = Int(child, "front", contentNumber::kFlag, 0) == 1;
            step.mNewAtLevel = Int(child, "new_at_level", contentNumber::kStoryLevel, 0);
            line.mSteps.push_back(step);
        }
        if (line.mSteps.empty())
            Fail("no steps");
        return line;
    }

private:
    std::string mLabel;
    bool mNumberRefused = false;
};

// A decoration claims three ids although it has no steps. Load uses this list both to look for
// clashes and to claim the ids, so the two always agree.
std::vector<int> Ids(TSHLine const& line)
{
    std::vector<int> ids;
    if (line.mDecoration)
        ids = {line.mBase, line.mBase + 1, line.mBase + 2};
    for (TSHLineStep const& step : line.mSteps)
        ids.push_back(step.mId);
    return ids;
}

} // namespace

bool TSHLine::IsReachable(size_t n, TLevelData const& record) const
{
    // The bounds test comes first and protects the accesses after it. Only the step directly
    // before n is tested for ownership; the first step has none to wait for.
    if (n >= mSteps.size() || (n > 0 && !mSteps[n - 1].IsOwned(record)))
        return false;
    // A step with mAt 3 needs the field at 2 or more, and one with mAt 1 is open from 0.
    if (record.*mSteps[n].mField < mSteps[n].mAt - 1)
        return false;
    return !mNeedsApprentice || record.mApprenticeMax != TLRScoreSys::kNoApprentice;
}

namespace shoplines {

std::vector<TSHLine> Load(int world)
{
    std::vector<TSHLine> lines;
    const CV50::str file(kFileName);
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(file) : nullptr;
    const TiXmlElement* root = document ? document->FirstChildElement("shop_lines") : nullptr;
    if (!root) {
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: The shop finds no element \"shop_lines\" in %s: it offers nothing.", file));
        return lines;
    }
    // Holds the ids of the lines accepted for this world only, so lines of different worlds may
    // offer the same upgrade.
    std::set<int> used;
    int index = 0;
    for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        // Counts every child of the root, skipped ones too, so an unnamed line is reported by its
        // place in the file: "#3" is the third element.
        ++index;
        const char* name = element->Attribute("name");
        const std::string label = name ? name : "#" + std::to_string(index);
        TLineReader reader(label);
        const bool decoration = element->ValueStr() == "decoration";
        if (!decoration && element->ValueStr() != "line")
            reader.Fail("unknown element <" + element->ValueStr() + ">");
        // An unknown element is read as a line as well; its fault is already recorded, so it never
        // reaches the result.
        TSHLine line = decoration ? reader.Decoration(element) : reader.Line(element);
        line.mName = label;
        const bool here = reader.InWorld(element, world);
        // Only a faultless line of another world is passed over in silence; a faulty one goes on
        // to the report whichever world is loaded.
        if (!reader.Failed() && !here)
            continue;
        // The earlier line in the file wins. Lines that failed never claimed their ids, so they do
        // not block later ones.
        for (int id : Ids(line))
            if (!reader.Failed() && used.count(id))
                reader.Fail("upgrade " + std::to_string(id) + " belongs to an earlier line");
        if (reader.Failed()) {
            if (!reader.mFault.empty())
                CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: The shop leaves out the line \"%s\" of %s: %s.",
                                                         CV50::str(label.c_str()), file, CV50::str(reader.mFault.c_str())));
            continue;
        }
        // The ids are claimed before the line is moved into the result, because Ids still has to
        // read it.
        for (int id : Ids(line))
            used.insert(id);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace shoplines
