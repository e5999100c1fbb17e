// TBezierFunctionSet: the curves of one curve file, by full lower-case name: the folder path
// and the curve's own name joined with "." ("fx.fly.x"). Built from the file's XML document;
// the set owns its curves.
#pragma once
#include "core/str.h"
#include "framework/bezier_function.h"

#include <tinyxml.h>

#include <memory>
#include <set>
#include <unordered_map>

class TBezierFunctionSet {
public:
    // The arguments of a set without curves: any playback of it is complete at once.
    static constexpr float kNoMinArgument = 100000;
    static constexpr float kNoMaxArgument = -100000;

    // Loads the folders, then the curves, of the document's first element.
    TBezierFunctionSet(CV50::str path, const TiXmlDocument& document);
    virtual ~TBezierFunctionSet() = default;

    // The curve's value at x, or the fallback when the set holds no such curve. Names match in
    // any case.
    float getValue(const CV50::str& name, float x, float fallback) const;
    // The curve's last x, or the set's maximum argument when it holds no such curve.
    float getMaxArgDefined(const CV50::str& name) const;
    // The curve itself (null when absent): valid until a Reload drops it or the set goes.
    const TBezierFunction* getFunction(const CV50::str& name) const;

    // Rereads the curves from the file's document taken again. Curves still in the file are
    // rebuilt in place, so pointers to them stay valid; curves gone from the file are deleted.
    void Reload(const TiXmlDocument& document);

    const CV50::str& GetPath() const { return mPath; }
    bool Empty() const { return mCurves.empty(); }
    // Counts the reloads: a holder of curve pointers looks them up again when it changes.
    unsigned GetReloadCount() const { return mReloads; }
    // The smallest first x and largest last x over all curves. After a Reload they still include the curves it removed, until the next one.
    float GetMinArgument() const { return mMinArgument; }
    float GetMaxArgument() const { return mMaxArgument; }

private:
    void Load(const TiXmlDocument& document);
    void LoadFolders(const TiXmlElement* element, const CV50::str& prefix);
    void LoadCurves(const TiXmlElement* element, const CV50::str& prefix);
    void updateMinMax();

    // Effects look curves up by name every frame: a hash over the name's bytes.
    struct sNameHash {
        size_t operator()(const CV50::str& name) const;
    };

    CV50::str mPath;
    unsigned mReloads = 0;
    float mMinArgument = kNoMinArgument;
    float mMaxArgument = kNoMaxArgument;
    std::unordered_map<CV50::str, std::unique_ptr<TBezierFunction>, sNameHash> mCurves;
    std::set<CV50::str> mPendingRemoval; // during Reload: the names not seen again yet
};
