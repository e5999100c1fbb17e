// The resource map: scanning the assets, user and common folders, the exclusion mask, and
// turning resource names into locations. Keys are lower-case names; values keep each file's
// real path, so files with upper-case letters open on case-sensitive disks.
#include "fs/file.h"

#include "core/platform.h"
#include "fs/directory_search.h"
#include "fs/flat_file.h"
#include "fs/regular_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

namespace CV50 {

namespace {

// Keeps one process-wide table from lower-case resource names to locations and answers lookups
// from it. A scan reads the exclusion mask first, then walks the folders, and a later registration
// of a name replaces the earlier one. Lookups try the table first and only then work out a
// location from the form of the name, under a root folder or the assets prefix. The state is
// shared by all threads under two mutexes; they are recursive because the folder scan and the
// lookup call themselves while holding the map lock.
struct ResourceState {
    std::recursive_mutex mapMutex; // taken before ignoredMutex when both are needed
    std::recursive_mutex ignoredMutex;
    TFlatFile::TResourceMap map;
    std::map<std::string, std::string> folders; // each scanned folder's key and its disk path
    std::set<std::string> ignored;
    std::string userDir, commonDir, desktopDir;
    bool earlyglance = false;
};

ResourceState& Resources()
{
    static ResourceState* state = new ResourceState; // used by threads until exit
    return *state;
}

bool ResStartsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text's length, so a text shorter than the prefix compares unequal and
    // needs no length test.
    return text.substr(0, prefix.size()) == prefix;
}

// A name below a root folder may not climb out of it: no absolute path, no ".." component.
bool ResStaysInside(std::string_view rest)
{
    if (!rest.empty() && (rest[0] == '/' || rest[0] == '\\'))
        return false;
    size_t start = 0;
    // Checks each component between separators of either kind: "a/../b" is refused, "a..b" passes.
    // After a trailing slash start equals the size, which substr still accepts as an empty
    // component.
    while (start <= rest.size()) {
        size_t end = rest.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = rest.size();
        if (rest.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool ResIgnored(std::string const& key)
{
    auto& state = Resources();
    std::lock_guard lock(state.ignoredMutex);
    return state.ignored.count(key) != 0;
}

} // namespace

void TFile::SetUserDataDirs(str const& user, str const& common, str const& desktop)
{
    auto& state = Resources();
    std::lock_guard lock(state.mapMutex);
    state.userDir = std::string(user.view());
    state.commonDir = std::string(common.view());
    state.desktopDir = std::string(desktop.view());
    // Locations remembered under the old folders would lead there: forget them.
    const auto underUserFolders = [](auto const& entry) {
        return ResStartsWith(entry.first, "user:") || ResStartsWith(entry.first, "common:") ||
               ResStartsWith(entry.first, "desktop:");
    };
    std::erase_if(state.map, underUserFolders);
    std::erase_if(state.folders, underUserFolders);
}

void TFile::SetEarlyglance(bool earlyglance)
{
    auto& state = Resources();
    std::lock_guard lock(state.mapMutex);
    state.earlyglance = earlyglance;
}

void TFile::ScanForResources()
{
    // The built-in files first: a loose file or archive member of the same name replaces them.
    TPlatform::RegisterFiles();
    auto& state = Resources();
    std::string userDir, commonDir;
    bool earlyglance;
    {
        // The settings are copied under the lock and used after it is released, so reading the
        // mask file does not hold up lookups.
        std::lock_guard lock(state.mapMutex);
        userDir = state.userDir;
        commonDir = state.commonDir;
        earlyglance = state.earlyglance;
    }

    // The mask file is optional; one of 100,000 bytes or more is ignored.
    if (FILE* mask = OpenRegularStream(earlyglance ? "earlyglance.txt" : "final.txt", "rb")) {
        std::string text(100000, '\0');
        size_t got = std::fread(text.data(), 1, text.size(), mask);
        bool whole = std::feof(mask) != 0;
        std::fclose(mask);
        if (whole && got < text.size()) {
            text.resize(got);
            // The mask has to be loaded before the folders are scanned, since the scan tests each
            // key against it and does not go back over entries already in the map.
            InternalAddFileMask(text.c_str(), true);
        }
    }

    ScanFolderForResources(str("assets"), str(""));
    // The "activex" set-up keeps to the assets; user files still resolve by the folder rule.
    if (TPlatform::GetConfig(str("activex")) == str("1"))
        return;
    if (!userDir.empty())
        ScanFolderForResources(str(userDir), str("user:"));
    if (!commonDir.empty())
        ScanFolderForResources(str(commonDir), str("common:"));
}

void TFile::ScanFolderForResources(str const& folder, str const& prefix)
{
    auto& state = Resources();
    // Held for the whole scan, subfolders included, so other threads' lookups wait until the scan
    // returns. ResIgnored takes the second mutex inside it, which keeps the required lock order.
    std::lock_guard lock(state.mapMutex);

    // Archives first, so that loose files registered below replace their members.
    TFlatFile::InitFlatFiles(folder, state.map);

    std::string const realFolder = std::string(folder.view());
    std::string const keyPrefix = qnResourceKey(prefix.view());
    std::string relative;
    if (keyPrefix.empty()) {
        std::string lower = qnResourceKey(realFolder);
        // Drops "assets/" (7 characters) so that keys start below that folder: "assets" gives an
        // empty part and "assets/ui" gives "ui/", so a.png inside it is keyed "ui/a.png". The min
        // covers the bare "assets", which has only 6.
        relative = ResStartsWith(lower, "assets") ? lower.substr(std::min<size_t>(7, lower.size()))
                                                  : lower;
        if (!relative.empty())
            relative += "/";
    }

    TDirectorySearch search(folder);
    str entry;
    bool isFolder = false;
    while (search.GetNextFile(&entry, &isFolder)) {
        std::string const realName = std::string(entry.view());
        std::string const name = qnResourceKey(realName);
        std::string const key = keyPrefix + relative + name;
        // An excluded folder is skipped before the recursion, so nothing beneath it is registered
        // by this walk either.
        if (ResIgnored(key))
            continue;
        std::string const path = realFolder + "/" + realName;
        if (isFolder) {
            if (name == ".svn" || name == ".cvs")
                continue;
            state.folders[key] = path;
            // Without a prefix the nested call derives its keys from the folder path, so the
            // prefix must stay empty. With one it grows at each level: "user:" and the folder
            // "saves" give "user:saves/".
            std::string subPrefix = keyPrefix.empty() ? "" : keyPrefix + name + "/";
            ScanFolderForResources(str(path), str(subPrefix));
        } else {
            state.map[key] = TResourceLocation::Path(path);
        }
    }
}

bool TFile::InternalAddFileMask(char const* text, bool add)
{
    if (!text)
        return false;
    auto& state = Resources();
    std::lock_guard lock(state.ignoredMutex);
    bool clearedAll = false;
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t start = rest.find_first_not_of(" \t\n\r");
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        // When no whitespace follows, find_first_of returns npos and the min turns it into the end
        // of the text, so the last token needs no separator.
        size_t end = std::min(rest.find_first_of(" \t\n\r"), rest.size());
        std::string token = qnResourceKey(rest.substr(0, end));
        rest.remove_prefix(end);
        if (token == "-*") {
            // Tokens take effect in order, so this drops only what came before: adding "a.txt -*
            // b.txt" leaves just b.txt excluded.
            state.ignored.clear();
            clearedAll = true;
        } else if (add) {
            state.ignored.insert(token);
        } else {
            state.ignored.erase(token);
        }
    }
    return clearedAll;
}

bool TFile::FileAllowed(str const& name)
{
    return !ResIgnored(qnResourceKey(name.view()));
}

str TFile::TranslateResource(str const& name, bool check)
{
    TResourceLocation location;
    return Locate(name, check, location) ? str(location.Text()) : str();
}

bool TFile::Locate(str const& name, bool check, TResourceLocation& location)
{
    auto& state = Resources();
    std::lock_guard lock(state.mapMutex);

    std::string_view const original = name.view();
    std::string const lower = qnResourceKey(original);
    auto found = state.map.find(lower);
    // A name in the map resolves here, ahead of the exclusion and access tests below; check
    // matters only for names the map does not hold.
    if (found != state.map.end()) {
        location = found->second;
        return true;
    }

    // "::" is a literal path for the program's own use, kept in its own case.
    if (ResStartsWith(lower, "::")) {
        location = TResourceLocation::Path(std::string(original.substr(2)));
        // Read access is tested whether or not check is set, so a literal path that cannot be read
        // does not resolve.
        return qnAccess(str(location.path), R_OK);
    }

    if (check && ResIgnored(lower))
        return false;

    struct Root {
        std::string_view prefix;
        std::string const& folder;
    };
    for (Root const& root : {Root{"user:", state.userDir}, Root{"common:", state.commonDir},
                             Root{"desktop:", state.desktopDir}}) {
        if (!ResStartsWith(lower, root.prefix))
            continue;
        // The rest comes from the lower-case key, so "user:Saves/A.dat" leads to "saves/a.dat"
        // under the user folder. A file whose real name has capitals is reached through the map
        // entry its scan made.
        std::string_view rest = std::string_view(lower).substr(root.prefix.size());
        if (root.folder.empty() || !ResStaysInside(rest))
            return false;
        std::string path = root.folder + "/" + std::string(rest);
        if (check && !qnAccess(str(path), R_OK | W_OK))
            return false;
        location = TResourceLocation::Path(std::move(path));
        state.map[lower] = location; // remembered: later lookups skip the access test
        return true;
    }

    if (ResStartsWith(lower, "assets/") || ResStartsWith(lower, "assets\\")) {
        std::string_view rest = std::string_view(lower).substr(7);
        // The rest goes through the lookup again as a name of its own, so a leading "::" is
        // refused here; otherwise it would be taken as a literal path.
        if (ResStartsWith(rest, "::") || !ResStaysInside(rest))
            return false;
        return Locate(str(rest), false, location);
    }
    return false;
}

bool TFile::Exists(str const& name)
{
    return TranslateResource(name, true).bytes() != 0;
}

str TFile::FolderInPlace(str const& name)
{
    auto& state = Resources();
    std::lock_guard lock(state.mapMutex);
    std::string const key = qnResourceKey(name.view());
    const auto folder = state.folders.find(key);
    // A map entry under the same key wins, so a folder that shares its name with a registered file
    // or archive member is not reported.
    return folder == state.folders.end() || state.map.count(key) ? str() : str(folder->second);
}

bool TFile::GetNextFile(str const& folder, str* cursor, bool recursive)
{
    if (!cursor)
        return false;
    auto& state = Resources();
    std::lock_guard lock(state.mapMutex);

    std::string const dir = qnResourceKey(folder.view());
    std::string const from = cursor->bytes() ? std::string(cursor->view()) : dir;
    // The cursor holds the last name returned. If that entry has been removed since, lower_bound
    // lands on its successor, so the walk goes on; if it is still there, it is stepped over.
    auto it = state.map.lower_bound(from);
    if (it != state.map.end() && cursor->bytes() && it->first == from)
        ++it;
    // Names with a common prefix are neighbours in the sorted map, so the first one without it
    // ends the walk.
    for (; it != state.map.end() && ResStartsWith(it->first, dir); ++it) {
        // Without recursion, names in subfolders are passed over.
        std::string_view rest = std::string_view(it->first).substr(std::min(dir.size() + 1, it->first.size()));
        // The rest starts after the folder name and its separator: for "ui", the key "ui/a.png"
        // leaves "a.png" and is returned, while "ui/x/b.png" leaves "x/b.png" and needs recursion.
        if (recursive || rest.find('/') == std::string_view::npos) {
            *cursor = str(it->first);
            return true;
        }
    }
    return false;
}

void TFile::AddMemoryFile(str const& name, void const* address, uint32_t size)
{
    auto& state = Resources();
    std::lock_guard lock(state.mapMutex);
    std::string key = qnResourceKey(name.view());
    if (!address) {
        // Removes whatever the name maps to, be it a memory block, a disk path or an archive
        // member.
        state.map.erase(key);
        return;
    }
    state.map[key] = TResourceLocation::Memory(address, size);
}

void TFile::ShutDownFileSystem()
{
    auto& state = Resources();
    std::lock_guard lock(state.mapMutex);
    // Only the map and folder list are emptied; the exclusion set and the data folders stay, so
    // "user:" names can still resolve by the folder rule. An archive still in use by an open
    // member closes when that member lets go.
    state.map.clear();
    state.folders.clear();
    TFlatFile::CloseArchives();
}

} // namespace CV50
