// TAssetFaults: one entry per asset name with its fault, who names it and whether its line is out;
// and the lines of the other faults named this run.
#include "assets/asset_faults.h"

#include "assets/asset_manager.h"
#include "core/debug.h"

#include <string_view>

namespace CV50 {

namespace {

// The name up to its options and its part.
std::string_view FaultPlainName(const str& name)
{
    const std::string_view text = name.view();
    // npos is the largest size_t, so min picks the earlier mark, or keeps the whole name when
    // neither occurs.
    return text.substr(0, std::min(text.find('?'), text.find('<')));
}

} // namespace

str TAssetFaults::Key(const str& name)
{
    std::string_view plain = FaultPlainName(name);
    const size_t slash = plain.rfind('/');
    const size_t dot = plain.rfind('.');
    // A dot starts an extension only behind the last slash: "Pics.v2/Cup.PNG?x" becomes
    // "pics.v2/cup", and "pics.v2/cup" stays whole.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        plain = plain.substr(0, dot);
    str key(plain);
    key.downcase();
    return key;
}

// Callers already hold mLock, which is not recursive, so this must not lock it. Setting mNamed
// stops further asset lines for the key.
void TAssetFaults::Name(sEntry& entry)
{
    entry.mNamed = true;
    const str asset = entry.mKind + " \"" + entry.mShown + "\": " + entry.mFault;
    qnWriteDbg("ERROR: " + (entry.mNamer.bytes() ? entry.mNamer + ": " + asset : asset));
}

void TAssetFaults::Report(const str& name, const char* kind, const str& fault)
{
    std::lock_guard lock(mLock);
    sEntry& entry = mEntries[Key(name)];
    // The first fault of a key wins, even while it is still held back.
    if (entry.mNamed || entry.mFault.bytes())
        return;
    if (entry.mShown.bytes() == 0)
        entry.mShown = str(FaultPlainName(name));
    entry.mKind = str(kind);
    entry.mFault = fault;
    // A fault that is held and not yet asked for is only stored; Ask or EndHolds writes it later.
    if (entry.mAsked || !entry.mHeld)
        Name(entry);
}

void TAssetFaults::Hold(const str& name)
{
    std::lock_guard lock(mLock);
    sEntry& entry = mEntries[Key(name)];
    // A hold placed after a caller has asked changes nothing, so a later fault is still named at
    // once.
    if (!entry.mAsked)
        entry.mHeld = true;
}

void TAssetFaults::Ask(const str& name, const str& namer)
{
    std::lock_guard lock(mLock);
    sEntry& entry = mEntries[Key(name)];
    if (entry.mNamed)
        return;
    // The name as the file that names it wrote it.
    if (!entry.mAsked || (namer.bytes() && entry.mNamer.bytes() == 0)) {
        // An Ask with a namer replaces an earlier one without; after that the first namer stays.
        entry.mShown = str(FaultPlainName(name));
        entry.mNamer = namer;
    }
    entry.mAsked = true;
    if (entry.mFault.bytes())
        Name(entry);
}

void TAssetFaults::EndHolds()
{
    std::lock_guard lock(mLock);
    for (auto& [key, entry] : mEntries) {
        // mAsked needs no test here, since Report and Ask name a stored fault as soon as the asset
        // has been asked for.
        if (entry.mHeld && !entry.mNamed && entry.mFault.bytes())
            Name(entry);
        // Cleared for each entry, so a fault reported after this is written immediately.
        entry.mHeld = false;
    }
}

void TAssetFaults::NameFile(const str& name, const str& line)
{
    std::lock_guard lock(mLock);
    sEntry& entry = mEntries[Key(name)];
    if (entry.mNamed)
        return;
    // No fault is stored, but the mark alone makes later Report and Ask calls return early.
    entry.mNamed = true;
    qnWriteDbg(line);
}

void TAssetFaults::NameOnce(const str& line)
{
    std::lock_guard lock(mLock);
    // insert gives false in second for a line already in the set.
    if (mLines.insert(line).second)
        qnWriteDbg(line);
}

void qnReportAssetFault(const str& name, const char* kind, const str& fault)
{
    if (TAssetManager* manager = TAssetManager::GetInstance())
        manager->GetFaults().Report(name, kind, fault);
    else
        qnWriteDbg("ERROR: " + str(kind) + " \"" + str(FaultPlainName(name)) + "\": " + fault);
}

void qnWriteFaultOnce(const str& line)
{
    // Only the register remembers lines, so without a manager a repeated line is written again.
    if (TAssetManager* manager = TAssetManager::GetInstance())
        manager->GetFaults().NameOnce(line);
    else
        qnWriteDbg(line);
}

} // namespace CV50
