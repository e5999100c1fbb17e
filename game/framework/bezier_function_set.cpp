// TBezierFunctionSet: effects read curves by name every frame, so a lookup copies the name only
// to lower-case it.
#include "framework/bezier_function_set.h"

#include "framework/content_number.h"
#include "framework/numbered_children.h"

#include <string_view>
#include <utility>

namespace {

bool CurveNameHasUpperCase(const CV50::str& name)
{
    for (const char* p = name.get_utf8(); *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            return true;
    return false;
}

// The number of folders or curves the element states: a count, clamped to its range.
unsigned long ChildCount(const TiXmlElement* element, const char* name)
{
    // A missing count reads as 0, so children whose number is not stated are not loaded.
    return unsigned(contentNumber::Int(element, name, contentNumber::kSmallCount, 0, contentNumber::eOutOfRange::kClamp));
}

CV50::str LowerCurveName(CV50::str name)
{
    return name.downcase();
}

// The non-empty "name" of a folder or curve, lower-cased, or empty.
CV50::str CurveElementName(const TiXmlElement* element)
{
    const char* name = element->Attribute("name");
    return name ? LowerCurveName(name) : CV50::str();
}

} // namespace

size_t TBezierFunctionSet::sNameHash::operator()(const CV50::str& name) const
{
    // Up to the first zero byte, as the string's comparison reads it.
    return std::hash<std::string_view>()(std::string_view(name.get_utf8()));
}

TBezierFunctionSet::TBezierFunctionSet(CV50::str path, const TiXmlDocument& document) : mPath(std::move(path))
{
    Load(document);
}

void TBezierFunctionSet::Load(const TiXmlDocument& document)
{
    if (const TiXmlElement* root = document.FirstChildElement()) {
        // Folders come before the root's own curves, and for a shared key the later accepted curve
        // wins. A folder "fx" with a curve "x" and a root curve "FX.x" both give "fx.x": the
        // root's stays.
        LoadFolders(root, CV50::str());
        LoadCurves(root, CV50::str());
    }
    updateMinMax();
}

void TBezierFunctionSet::LoadFolders(const TiXmlElement* element, const CV50::str& prefix)
{
    for (const auto& [k, folder] : qnNumberedChildren(element, "Folder", ChildCount(element, "folder_count"))) {
        const CV50::str name = CurveElementName(folder);
        // A folder without a name is left out with everything below it, since its curves would
        // have no full name.
        if (name.bytes() == 0)
            continue;
        // The prefix carries its own dot, so LoadCurves just appends the name: "FX" holding "Fly"
        // holding curve "X" gives "fx.", then "fx.fly.", then the key "fx.fly.x".
        const CV50::str folderPrefix = prefix + name + ".";
        LoadFolders(folder, folderPrefix);
        LoadCurves(folder, folderPrefix);
    }
}

void TBezierFunctionSet::LoadCurves(const TiXmlElement* element, const CV50::str& prefix)
{
    for (const auto& [k, curve] : qnNumberedChildren(element, "Curve", ChildCount(element, "count"))) {
        const CV50::str name = CurveElementName(curve);
        if (name.bytes() == 0)
            continue;
        const CV50::str key = prefix + name;
        auto found = mCurves.find(key);
        // The existing object is refilled rather than replaced, which keeps pointers from
        // getFunction valid. A curve refused during a Reload stays in mPendingRemoval and is
        // deleted at its end, although load left its old shape intact.
        if (found != mCurves.end()) {
            if (found->second->load(curve))
                mPendingRemoval.erase(key);
            continue;
        }
        auto function = std::make_unique<TBezierFunction>();
        // A refused new curve is not entered, so lookups give null and getValue its fallback.
        if (function->load(curve))
            mCurves.emplace(key, std::move(function));
    }
}

void TBezierFunctionSet::updateMinMax()
{
    // The bounds start inverted so that the curves pull them apart: curves over 0 to 2 and 1 to 5
    // give 0 and 5. A set without curves keeps them inverted.
    mMinArgument = kNoMinArgument;
    mMaxArgument = kNoMaxArgument;
    for (const auto& [name, curve] : mCurves) {
        if (curve->GetFirst().x < mMinArgument)
            mMinArgument = curve->GetFirst().x;
        if (curve->GetLast().x > mMaxArgument)
            mMaxArgument = curve->GetLast().x;
    }
}

void TBezierFunctionSet::Reload(const TiXmlDocument& document)
{
    // Raised on every reload, even if no curve changed: TBezierFunctionUnion drops its cached
    // pointers when it sees a new count.
    ++mReloads;
    // Every present name is marked first; LoadCurves unmarks those it rebuilds, and what is still
    // marked after Load is erased. The curves themselves must stay in the map meanwhile, to be
    // rebuilt in place.
    for (const auto& [name, curve] : mCurves)
        mPendingRemoval.insert(name);
    Load(document);
    for (const CV50::str& name : mPendingRemoval)
        mCurves.erase(name);
    mPendingRemoval.clear();
}

const TBezierFunction* TBezierFunctionSet::getFunction(const CV50::str& name) const
{
    // Most callers already write lower case: those names are looked up without a copy.
    auto found = CurveNameHasUpperCase(name) ? mCurves.find(LowerCurveName(name)) : mCurves.find(name);
    return found == mCurves.end() ? nullptr : found->second.get();
}

float TBezierFunctionSet::getValue(const CV50::str& name, float x, float fallback) const
{
    const TBezierFunction* curve = getFunction(name);
    return curve ? curve->getValue(x) : fallback;
}

float TBezierFunctionSet::getMaxArgDefined(const CV50::str& name) const
{
    const TBezierFunction* curve = getFunction(name);
    return curve ? curve->GetLast().x : mMaxArgument;
}
