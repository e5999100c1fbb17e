// TResourceManager: the catalogue, the queue and its time slices, the configuration folder,
// cursors and the lookups by name.
#include "framework/resource_manager.h"

#include "assets/asset_manager.h"
#include "core/debug.h"
#include "core/platform.h"
#include "fs/file.h"
#include "fs/xml.h"
#include "framework/bezier_function_set.h"
#include "framework/bezier_function_union.h"
#include "framework/content_number.h"
#include "framework/ini.h"
#include "framework/shell_links.h"
#include "framework/utils.h"
#include "render/animated_texture.h"
#include "render/texture.h"
#include "ui/window_manager.h"

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>

using CV50::str;

// Lists the game's files once by lower-case name and kind, then loads queued names from that
// catalogue in short time slices. Pictures go to the scene map that mLoadTarget points to,
// documents and INI files to mXml and mIni, where they stay until UnloadConfig. A document's read
// fault is kept in mFileFaults until a reader asks for the file, and is then named once. On a
// change of screen, SwapSceneMaps sets the old screen's map aside and UnloadData releases it. The
// getters for documents and INI files only look up: they load nothing themselves.
TResourceManager* TResourceManager::sInstance = nullptr;

namespace {

constexpr const char* kCursorNames[] = {"cursor/grab", "cursor/open", "cursor/click", "cursor/click2", "cursor/arrow"};

// The text from the last "." after the last "/", dot included; empty when there is none.
std::string_view ResExtension(std::string_view name)
{
    // A dot in a folder's name does not count: "ui/star.png" gives ".png", "level.1/data" gives
    // nothing.
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return name.substr(dot);
}

str ResLower(str name)
{
    name.downcase();
    return name;
}

// The engine's register of asset files that cannot be read; null without an asset manager.
CV50::TAssetFaults* AssetFaults()
{
    CV50::TAssetManager* assets = CV50::TAssetManager::GetInstance();
    return assets ? &assets->GetFaults() : nullptr;
}

// A document whose first element is "Curves" carries a curve set.
bool ResHasCurves(const CV50::TXmlDocument& document)
{
    const TiXmlElement* root = document.FirstChildElement();
    return root && std::string_view(root->Value()) == "Curves";
}

} // namespace

TResourceManager* TResourceManager::Create()
{
    // An earlier manager goes first, and with it the documents, INI files and curve sets that
    // callers got from it by plain pointer.
    Delete();
    sInstance = new TResourceManager();
    sInstance->LoadConfig();
    sInstance->LoadCursors();
    return sInstance;
}

void TResourceManager::Delete()
{
    delete sInstance;
    sInstance = nullptr;
}

TResourceManager::TResourceManager()
{
    // Scene maps load what they are asked for and do not hold.
    for (CV50::TAssetMap& map : mMaps)
        map.SetAutoLoad(true);
    mMenuScene.SetAutoLoad(true);
    // Filled before CreateResourceList, which keeps only files whose extension is found here.
    mExtensions = {{str(".xml"), kXml}, {str(".ini"), kIni}, {str(".png"), kPicture}, {str(".jpg"), kPicture}};
    CreateResourceList();
}

TResourceManager::~TResourceManager()
{
    if (CV50::TAssetFaults* faults = AssetFaults())
        faults->EndHolds();
    UnloadConfig();
    mQueue.clear();
    mCatalogue.clear();
    mCursors.Release();
    mMenuScene.Release();
    mMaps[0].Release();
    mMaps[1].Release();
    // Another manager may be the current one by now; its pointer must survive this one's end.
    if (sInstance == this)
        sInstance = nullptr;
}

// Pictures are entered without their extension, XML and INI files with it. So "ui/star.png" and
// "ui/star.xml" together become the one entry "ui/star", an animation, while "config/a.xml" with
// no picture beside it stays "config/a.xml". XML names wait for a second pass because a
// description may be listed before its picture.
void TResourceManager::CreateResourceList()
{
    mCatalogue.clear();
    std::vector<str> xmlNames;
    str cursor;
    while (CV50::TFile::GetNextFile(str(), &cursor, true)) {
        const str name = ResLower(cursor);
        const std::string_view view = name.view();
        const std::string_view extension = ResExtension(view);
        const auto kind = mExtensions.find(str(std::string(extension).c_str()));
        if (extension.empty() || kind == mExtensions.end())
            continue;
        const str base(view.data(), view.size() - extension.size());
        switch (kind->second) {
        case kXml: xmlNames.push_back(name); break;
        case kIni: mCatalogue[name] = kIni; break;
        default: mCatalogue[base] = kPicture; break;
        }
    }
    // An XML description beside a picture makes it an animation.
    for (const str& name : xmlNames) {
        // 4 is the length of ".xml", the only extension that leads to this list.
        const str base(name.view().data(), name.view().size() - 4);
        auto picture = mCatalogue.find(base);
        if (picture != mCatalogue.end() && picture->second == kPicture)
            picture->second = kAnimation;
        else
            mCatalogue[name] = kXml;
    }
}

void TResourceManager::ReplaceWorldName(str& name)
{
    // Every lookup passes here, and few names hold "{world}": the others make no folder name.
    const IPlayerProgress* player = TShellLinks::Player();
    // Without a player there is no world to name, and the marker stays in the name.
    if (!player || !std::strstr(name.get_utf8(), "{world}"))
        return;
    name.replace(str("{world}"), WorldFolderName(player->GetWorld()), str::kAll);
}

// The name must be as catalogued, so a picture's has no extension; one that is not in the
// catalogue is passed over silently. The queue is keyed by name, so a name queued twice loads
// once.
size_t TResourceManager::EnqueueFile(str name)
{
    name.downcase();
    ReplaceWorldName(name);
    const auto entry = mCatalogue.find(name);
    if (entry != mCatalogue.end())
        mQueue[entry->first] = entry->second;
    // The total restarts from what is waiting now, so adding to a half-loaded queue sets the
    // progress back to 0.
    mQueuedTotal = mQueue.size();
    return mQueue.size();
}

size_t TResourceManager::EnqueueDirectory(str folder, bool recursive)
{
    folder.downcase();
    ReplaceWorldName(folder);
    // Without the slash, "ui" would also take in the entries of a folder such as "ui_old".
    if (!folder.view().ends_with('/'))
        folder += str("/");
    // The folder's entries sort together, from the folder's own name on.
    for (auto entry = mCatalogue.lower_bound(folder);
         entry != mCatalogue.end() && entry->first.view().starts_with(folder.view()); ++entry)
        if (FileInDirectory(entry->first, folder, recursive))
            mQueue[entry->first] = entry->second;
    mQueuedTotal = mQueue.size();
    return mQueue.size();
}

bool TResourceManager::FileInDirectory(str const& path, str const& folder, bool recursive)
{
    const std::string_view p = path.view(), f = folder.view();
    if (!p.starts_with(f))
        return false;
    // With folder "ui/", "ui/star" is in it either way, but "ui/icons/star" only when recursive,
    // as a slash is left after the folder's part.
    return recursive || p.substr(f.size()).find('/') == std::string_view::npos;
}

// 100 is kept for an empty queue, since it tells the loading screen that all is done. With 30 of
// 40 left the answer is 25; with 1 of 100000000 left the float rounds to 100 and is cut to 99.
int TResourceManager::Progress(size_t left, size_t total)
{
    if (left == 0)
        return 100;
    if (total == 0 || left > total)
        return 0;
    int p = int(100.0f - float(left) * 100.0f / float(total));
    return p >= 100 ? 99 : p;
}

// Milliseconds, from mNow when one is set, else from the platform, else from the steady clock.
uint32_t TResourceManager::Now() const
{
    if (mNow)
        return mNow();
    if (CV50::TPlatform* platform = CV50::TPlatform::GetInstance())
        return platform->GetTime();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

int TResourceManager::LoadData()
{
    // The subtraction below is unsigned, so the slice is measured rightly even when the counter
    // wraps: from 4294967290 to 4 is 10 ms.
    const uint32_t start = Now();
    // The time is tested before each resource, so a slow one may overrun the slice.
    while (!mQueue.empty() && Now() - start < kSliceMs) {
        const auto first = mQueue.begin();
        // Name and kind are copied out before the entry is erased, as references into it would
        // dangle during the load. Erasing first also means that a resource that fails to load is
        // not tried again from this queue.
        const str name = first->first;
        const eResourceType kind = first->second;
        mQueue.erase(first);
        LoadByKind(name, kind);
    }
    const int progress = Progress(mQueue.size(), mQueuedTotal);
    // The loading screen hears of it; without windows there is no screen to tell.
    if (CV50::TWindowManager::GetInstance())
        RunScreenLua(str::getFormatted("SetProgress(%d)", progress));
    return progress;
}

// Whatever was still queued is dropped, so this must not be called between slices of a load that
// has to finish. A name outside the catalogue loads nothing.
void TResourceManager::LoadNow(str const& name)
{
    ClearQueue();
    EnqueueFile(name);
    if (!mQueue.empty()) {
        const auto entry = *mQueue.begin();
        LoadByKind(entry.first, entry.second);
    }
    ClearQueue();
}

void TResourceManager::UnloadData()
{
    mPreviousScene->Release();
    // A picture loaded for the screen that was left whose file could not be read, and which
    // nothing asked for, is named now.
    if (CV50::TAssetFaults* faults = AssetFaults())
        faults->EndHolds();
}

void TResourceManager::ClearQueue()
{
    mQueue.clear();
    mQueuedTotal = 0;
}

void TResourceManager::LoadByKind(str const& name, eResourceType kind)
{
    switch (kind) {
    // A document from the queue has its fault named at once, unlike one read by LoadConfig.
    case kXml: LoadXml(name, true); break;
    case kIni: LoadIni(name); break;
    case kPicture: LoadTexture(name); break;
    case kAnimation: LoadAnimTexture(name); break;
    default: break;
    }
}

std::unique_ptr<CV50::TXmlDocument> TResourceManager::ContentDocument()
{
    auto document = std::make_unique<CV50::TXmlDocument>();
    // The limit must be set before LoadFile for it to apply to the read.
    document->SetMaxBytes(contentNumber::kFileMaxBytes);
    document->SetQuiet(true);
    return document;
}

void TResourceManager::LoadXml(str const& name, bool nameFault)
{
    // Only documents that were read have an entry, so one that failed before is tried again here.
    if (mXml.count(name))
        return;
    auto document = ContentDocument();
    if (!document->LoadFile(name, TIXML_ENCODING_UTF8)) {
        KeepFault(name, str(document->GetFault().c_str()));
        // Called only for its side effect: it names the fault just kept.
        if (nameFault)
            GetXml(name);
        return;
    }
    KeepFault(name, str());
    // The curves are built from the document before it is moved into the map. For other documents
    // they stay null, which is what GetBSet then answers.
    std::unique_ptr<TBezierFunctionSet> curves;
    if (ResHasCurves(*document))
        curves = std::make_unique<TBezierFunctionSet>(name, *document);
    mXml[name] = {std::move(document), std::move(curves)};
}

void TResourceManager::LoadIni(str const& name)
{
    if (mIni.count(name))
        return;
    auto ini = std::make_unique<TIni>(name);
    KeepFault(name, ini->GetFault());
    // Stored even when the file had a fault, unlike an XML document: GetIni then gives an object,
    // and IniFault is the way to learn that the reading failed.
    mIni[name] = std::move(ini);
}

// An empty fault means that the file was read and clears the earlier one. A new fault starts as
// not yet named, so a file that is still broken after a reload is named again.
void TResourceManager::KeepFault(str const& name, str const& fault)
{
    if (fault.bytes())
        mFileFaults[name] = {fault, false};
    else
        mFileFaults.erase(name);
}

void TResourceManager::NameFault(str const& name, const char* kind)
{
    const auto fault = mFileFaults.find(name);
    if (fault == mFileFaults.end() || fault->second.mNamed)
        return;
    fault->second.mNamed = true;
    const str line = "ERROR: " + str(kind) + " file " + name + ": " + fault->second.mWhat;
    // An animation's description is a document too: its fault is one line, whichever reader
    // names it first.
    if (CV50::TAssetFaults* faults = AssetFaults())
        faults->NameFile(name, line);
    else
        CV50::qnWriteDbg(line);
}

// The caller gets the text and with it the task of reporting it: marking the fault as named keeps
// NameFault from writing it a second time.
bool TResourceManager::AskFault(str const& name, str& fault)
{
    const auto kept = mFileFaults.find(name);
    if (kept == mFileFaults.end())
        return false;
    kept->second.mNamed = true;
    fault = kept->second.mWhat;
    return true;
}

void TResourceManager::LoadTexture(str const& name)
{
    // Loaded ahead of its users: a file that cannot be read is named when one asks for it.
    if (CV50::TAssetFaults* faults = AssetFaults())
        faults->Hold(name);
    if (std::shared_ptr<CV50::TTexture> texture = CV50::TTexture::Get(name))
        mLoadTarget->AddAsset(name, texture, false);
}

void TResourceManager::LoadAnimTexture(str const& name)
{
    if (CV50::TAssetFaults* faults = AssetFaults())
        faults->Hold(name);
    std::shared_ptr<CV50::TAnimatedTexture> animation = CV50::TAnimatedTexture::Get(name, false);
    if (!animation)
        return;
    animation->LoadNow();
    mLoadTarget->AddAsset(name, animation, false);
}

bool TResourceManager::AskForPicture(str const& name, str const& namer) const
{
    CV50::TAssetManager* assets = CV50::TAssetManager::GetInstance();
    // With no asset manager nothing can be checked, and the lookup in the scene map decides.
    if (!assets)
        return true;
    assets->GetFaults().Ask(name, namer);
    // Files added after the catalogue was made, and textures made in code, are found as the
    // engine finds them.
    if (IsCataloguedPicture(ResLower(name)) || assets->GetAsset(name) ||
        CV50::TAssetManager::FindValidExtension(name).bytes())
        return true;
    assets->GetFaults().Report(name, "picture", MissingFault(name));
    return false;
}

// An empty name gives the "ui/empty" picture, while a name with no picture behind it is reported
// and gives null. With loadNow the picture is loaded through LoadNow, which empties the queue.
std::shared_ptr<CV50::TTexture> TResourceManager::GetTexture(str name, bool loadNow, str const& namer)
{
    if (!name.bytes())
        return CV50::TTexture::Get(str("ui/empty"));
    if (name == str("mainmenu/logo"))
        name = str(TShellLinks::IsOakbraceGames() ? "mainmenu/logo_ceob" : "mainmenu/logo_ce");
    ReplaceWorldName(name);
    if (!AskForPicture(name, namer))
        return nullptr;
    if (loadNow)
        LoadNow(name);
    return mLoadTarget->GetTexture<CV50::TTexture>(name);
}

std::shared_ptr<CV50::TAnimatedTexture> TResourceManager::GetAnimTexture(str name, bool loadNow, str const& namer)
{
    if (!name.bytes())
        return CV50::TAnimatedTexture::Get(str("ui/empty_a"), false);
    ReplaceWorldName(name);
    if (!AskForPicture(name, namer))
        return nullptr;
    if (loadNow)
        LoadNow(name);
    return mLoadTarget->GetAnimatedTexture<CV50::TAnimatedTexture>(name);
}

// The manager keeps ownership of the document, and the pointer holds until UnloadConfig. Null
// means that it is not loaded.
CV50::TXmlDocument* TResourceManager::GetXml(str name)
{
    ReplaceWorldName(name);
    NameFault(name, "XML");
    const auto entry = mXml.find(name);
    return entry == mXml.end() ? nullptr : entry->second.first.get();
}

// An empty answer promises a loaded document with a root element, and XmlRoot relies on that. A
// kept fault is looked for first, because a document that failed on reload still has its entry.
str TResourceManager::XmlFault(str name)
{
    ReplaceWorldName(name);
    if (str fault; AskFault(name, fault))
        return fault;
    const auto entry = mXml.find(name);
    if (entry == mXml.end())
        return MissingFault(name);
    return entry->second.first->RootElement() ? str() : str("has no root element");
}

str TResourceManager::MissingFault(str name)
{
    ReplaceWorldName(name);
    return CV50::TAssetManager::MissingFault(name);
}

const TiXmlElement* TResourceManager::XmlRoot(str name, str& fault)
{
    fault = XmlFault(name);
    // No null test is needed on GetXml: XmlFault has just found both the entry and its root.
    return fault.bytes() ? nullptr : GetXml(std::move(name))->RootElement();
}

// Null both for a document that is not loaded and for one whose root is not "Curves"; neither case
// is reported here.
TBezierFunctionSet* TResourceManager::GetBSet(str name)
{
    ReplaceWorldName(name);
    const auto entry = mXml.find(name);
    return entry == mXml.end() ? nullptr : entry->second.second.get();
}

TIni* TResourceManager::GetIni(str name)
{
    ReplaceWorldName(name);
    NameFault(name, "INI");
    const auto entry = mIni.find(name);
    return entry == mIni.end() ? nullptr : entry->second.get();
}

str TResourceManager::IniFault(str name)
{
    ReplaceWorldName(name);
    if (str fault; AskFault(name, fault))
        return fault;
    return mIni.count(name) ? str() : MissingFault(name);
}

TBezierFunctionUnion* TResourceManager::GetBezierUnion(str name)
{
    // Each call makes a new union that the manager does not keep, so the caller has to delete it.
    // The curve set it is given, null when there is none, remains the manager's.
    return new TBezierFunctionUnion(GetBSet(std::move(name)));
}

std::shared_ptr<CV50::TTexture> TResourceManager::GetCursor(str name)
{
    ReplaceWorldName(name);
    return mCursors.GetTexture<CV50::TTexture>(name);
}

std::shared_ptr<CV50::TTexture> TResourceManager::GetMenuSceneTexture(str const& name)
{
    return mMenuScene.GetTexture<CV50::TTexture>(name);
}

void TResourceManager::AddMenuSceneTexture(str const& name)
{
    if (!IsCataloguedPicture(name))
        return;
    if (std::shared_ptr<CV50::TTexture> texture = CV50::TTexture::Get(name))
        mMenuScene.AddAsset(name, texture, false);
}

// The black surface goes to the menu's own map, which SwapSceneMaps does not release. The pictures
// directly in "ui" are only queued here; LoadData brings them into the current scene map.
void TResourceManager::LoadMenuScene()
{
    AddMenuSceneTexture(str("ui/surfaces/black"));
    EnqueueDirectory(str("ui"), false);
}

void TResourceManager::LoadConfig()
{
    ClearQueue();
    // The queue serves only as a list of names here: it is walked in one go, without time slices,
    // and pictures in the folder are passed over. Loading must not change the queue during the
    // walk.
    EnqueueDirectory(str("config"), true);
    // The configuration is read for every screen to come: a broken file is named when a reader
    // (or the level start's check) first asks for it, once, and not before.
    for (const auto& [name, kind] : mQueue) {
        if (kind == kXml)
            LoadXml(name, false);
        else if (kind == kIni)
            LoadIni(name);
    }
    ClearQueue();
}

// Rereads what has an entry, whether it came from the configuration folder or from a screen's
// queue. An XML file that has never been read has none and is not tried here.
void TResourceManager::ReloadConfig()
{
    for (auto& [name, entry] : mXml)
        ReloadXmlEntry(name, entry);
    for (auto& [name, ini] : mIni) {
        ini->Reload();
        KeepFault(name, ini->GetFault());
    }
}

// The name must be exactly as stored, since "{world}" is not replaced here.
bool TResourceManager::ReloadXml(str const& name)
{
    const auto entry = mXml.find(name);
    if (entry == mXml.end())
        return false;
    ReloadXmlEntry(entry->first, entry->second);
    return true;
}

void TResourceManager::ReloadXmlEntry(str const& name, TXmlEntry& entry)
{
    auto& [document, curves] = entry;
    // The document object stays, so pointers from GetXml remain good, but elements taken from it
    // earlier are gone and must be fetched again.
    document->Clear();
    document->SetMaxBytes(contentNumber::kFileMaxBytes);
    document->SetQuiet(true);
    if (!document->LoadFile(name, TIXML_ENCODING_UTF8)) {
        KeepFault(name, str(document->GetFault().c_str()));
        // The curves are left as they were, so their users keep the last set that was read.
        return;
    }
    KeepFault(name, str());
    // A set that exists is reloaded in place, so that unions holding its pointer see the new
    // curves. It is destroyed when the root is no longer "Curves", and pointers to it end there.
    if (!ResHasCurves(*document))
        curves.reset();
    else if (curves)
        curves->Reload(*document);
    else
        curves = std::make_unique<TBezierFunctionSet>(name, *document);
}

void TResourceManager::UnloadConfig()
{
    mXml.clear();
    mFileFaults.clear();
    mIni.clear();
}

void TResourceManager::LoadCursors()
{
    for (const char* name : kCursorNames) {
        if (!IsCataloguedPicture(str(name)))
            continue;
        if (std::shared_ptr<CV50::TTexture> texture = CV50::TTexture::Get(str(name)))
            mCursors.AddAsset(str(name), texture, false);
    }
}

// Expects the catalogue's form of a name: lower case, no extension, "{world}" already replaced.
bool TResourceManager::IsCataloguedPicture(str const& name) const
{
    const auto entry = mCatalogue.find(name);
    return entry != mCatalogue.end() && (entry->second == kPicture || entry->second == kAnimation);
}

void TResourceManager::SwapSceneMaps()
{
    // The swap must come before the release. The map of the screen being left becomes
    // mPreviousScene and keeps its pictures until UnloadData; the map released is the one from the
    // screen before that, which then takes the new screen's pictures. Released first, the map
    // would be the one still in use.
    std::swap(mLoadTarget, mPreviousScene);
    mLoadTarget->Release();
}
