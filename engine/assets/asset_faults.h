// TAssetFaults: the files of pictures and sounds that cannot be opened or read (missing, a folder
// or a FIFO in their place, cut short), each named in one "ERROR: " line a run however many
// assets, frames, screens or threads meet it. A caller that knows which file names the asset
// gives that file when it asks for the asset, and the line names it:
//   ERROR: config/log_ride/items.xml: item "coffee": picture "restaurants/common/items/coffee":
//   missing or not opened
// A screen's assets are loaded ahead of their callers while its loading screen shows: a fault met
// there is held until the first caller asks for the asset (or a failed picture is drawn), and
// named then, or when the screen is left. A fault of a file that names assets, met again by every
// object, dish or frame that reads it (a content file without an element its readers look for, an
// animation's key frame that jumps nowhere), is one line a run as well (NameOnce). The asset
// manager keeps the register; the main and the loader thread use it.
#pragma once
#include "core/str.h"

#include <map>
#include <mutex>
#include <set>

namespace CV50 {

class TAssetFaults {
public:
    // The name an asset's faults go by: lower case, without its options ("?..."), its part
    // ("<...>") and its file's extension, so that a picture, its file and its animation meet.
    static str Key(const str& name);

    // The asset of that name cannot be made from its file: kind ("picture", "sound") and fault
    // ("missing or not opened", "is a FIFO, not a file") for its line.
    void Report(const str& name, const char* kind, const str& fault);
    // The asset is loaded ahead of its callers: a fault waits for the first of them.
    void Hold(const str& name);
    // A caller asks for the asset; namer is the file (and the place in it) that names the asset,
    // or empty. A fault met already is named now; one met later is named at once.
    void Ask(const str& name, const str& namer);
    // The screen the held assets were loaded for is left: a fault no caller asked for is named
    // now, without a file, and the holds end.
    void EndHolds();
    // A file that assets are made of (an animation's XML description) refused by a reader of its
    // own, which names it in its line: written unless an asset of that name was named already; no
    // asset of that name is named after it.
    void NameFile(const str& name, const str& line);
    // Writes the "ERROR: " line unless the same line was written this run.
    void NameOnce(const str& line);

private:
    struct sEntry {
        str mShown; // the asset's name as its line shows it
        str mNamer;
        str mKind;
        str mFault;
        bool mHeld = false;
        bool mAsked = false;
        bool mNamed = false;
    };
    static void Name(sEntry& entry);

    std::mutex mLock;
    std::map<str, sEntry> mEntries;
    std::set<str> mLines;
};

// The fault through the asset manager's register; without an asset manager (an engine that was
// not assembled) the line is written as it stands.
void qnReportAssetFault(const str& name, const char* kind, const str& fault);
// The line through the asset manager's register, once a run (TAssetFaults::NameOnce); without an
// asset manager it is written as it stands.
void qnWriteFaultOnce(const str& line);

} // namespace CV50
