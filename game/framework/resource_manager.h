// TResourceManager: the game's one access point to its assets. It catalogues every picture,
// XML and INI file of the engine's resource map by name and kind, keeps the whole "config"
// folder (XML documents, their curve sets, INI tables) in memory, and loads the assets of the
// next scene from a sorted queue a time slice per frame, reporting "SetProgress(p)" to the
// loading screen. Scenes keep their assets in two asset maps that swap on a scene change
// (resource_manager_scenes.cpp). Every name may hold "{world}", the current world's folder.
// Main thread only.
#pragma once
#include "assets/asset_map.h"
#include "core/str.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CV50 {
class TAnimatedTexture;
class TTexture;
class TXmlDocument;
} // namespace CV50

class TBezierFunctionSet;
class TBezierFunctionUnion;
class TIni;
class TiXmlElement;

class TResourceManager {
public:
    enum eResourceType { kNone = 0, kXml = 1, kIni = 2, kPicture = 3, kAnimation = 4 };
    // A slice of LoadData ends once this much time has passed (the resource under way
    // finishes first).
    static constexpr uint32_t kSliceMs = 100;

    // Replaces any instance with a new one (cataloguing the resources), then loads the
    // configuration and the cursors.
    static TResourceManager* Create();
    static TResourceManager* GetInstance() { return sInstance; }
    static void Delete();

    ~TResourceManager();
    TResourceManager(const TResourceManager&) = delete;
    TResourceManager& operator=(const TResourceManager&) = delete;

    // ---- queue and loading ----
    // Queues the catalogued resource of that name (lower-cased, "{world}" replaced); the
    // queue's size, which also becomes the progress's total.
    size_t EnqueueFile(CV50::str name);
    // Queues every catalogued resource in the folder (with its subfolders when recursive).
    size_t EnqueueDirectory(CV50::str folder, bool recursive);
    // True when the path lies in the folder (ending in "/"); unless recursive, not deeper.
    static bool FileInDirectory(CV50::str const& path, CV50::str const& folder, bool recursive);
    // Loads queued resources in name order for one slice, then reports the progress to the
    // loading screen's "SetProgress"; returns the progress.
    int LoadData();
    // Loads one catalogued resource now; whatever was queued is dropped.
    void LoadNow(CV50::str const& name);
    // Releases the assets of the screen that was left; a picture loaded for it whose file could
    // not be read, and which nothing asked for, is named now (without the file that names it).
    void UnloadData();
    // The progress for resources left out of the total: 100 - left * 100 / total, 99 while
    // anything is left, 100 for an empty queue.
    static int Progress(size_t left, size_t total);

    // ---- lookups ----
    // Every "{world}" becomes the current world's folder; unchanged without player data.
    static void ReplaceWorldName(CV50::str& name);
    // An empty name gives "ui/empty"; with loadNow the resource is loaded at once. A picture
    // whose file cannot be read is named once a run (the engine's asset faults), with namer, the
    // file and place that name it ("config/log_ride/items.xml: item \"coffee\"") when given; one
    // that leads to no file at all gives null.
    std::shared_ptr<CV50::TTexture> GetTexture(CV50::str name, bool loadNow = false, const CV50::str& namer = CV50::str());
    // An empty name gives "ui/empty_a".
    std::shared_ptr<CV50::TAnimatedTexture> GetAnimTexture(CV50::str name, bool loadNow = false,
                                                           const CV50::str& namer = CV50::str());
    // Exact names (pass lower case); null when not loaded. A content file that was found but
    // could not be read is named in one "ERROR: " line the first time it is asked for.
    CV50::TXmlDocument* GetXml(CV50::str name);
    // Why the XML document of that name is not there to read, quietly: its load's fault ("Error
    // reading end tag. (row 3, column 1)", "5000000 bytes, more than the 4194304 it may hold"),
    // MissingFault's text when no file of that name was loaded, "has no root element"
    // for a document without one (a comment alone); an empty text when it is there with its root element. Asking
    // here counts as naming it: GetXml writes no line for it afterwards.
    CV50::str XmlFault(CV50::str name);
    // The root element of the XML document of that name, or null with XmlFault's text in fault:
    // quietly, for the caller to name once.
    const TiXmlElement* XmlRoot(CV50::str name, CV50::str& fault);
    TBezierFunctionSet* GetBSet(CV50::str name);
    // The INI table of that name, null when no file of that name was loaded. A file that was found
    // but could not be read (a FIFO or a folder in its place) gives an empty table, and is named in
    // one "ERROR: " line the first time it is asked for.
    TIni* GetIni(CV50::str name);
    // Why the INI table of that name is not there to read, quietly, as XmlFault says it of a
    // document: asking here counts as naming it.
    CV50::str IniFault(CV50::str name);
    // Why no file of that name (or of the name with a picture's or an animation's extension) was
    // loaded: "is a folder, not a file" where a folder stands in its place, else "missing or not
    // opened".
    static CV50::str MissingFault(CV50::str name);
    // A new playback of the named curve set, owned by the caller.
    TBezierFunctionUnion* GetBezierUnion(CV50::str name);
    std::shared_ptr<CV50::TTexture> GetCursor(CV50::str name);
    std::shared_ptr<CV50::TTexture> GetMenuSceneTexture(CV50::str const& name);
    void AddMenuSceneTexture(CV50::str const& name);
    // Keeps "ui/surfaces/black" for the game loops and queues the folder "ui" (flat).
    void LoadMenuScene();
    // Rereads every cached XML document (and its curve set) and INI table.
    void ReloadConfig();
    // Rereads the cached XML document of that exact name (and its curve set); false when none is
    // cached.
    bool ReloadXml(CV50::str const& name);

    // ---- scene lists (resource_manager_scenes.cpp) ----
    void CreateMenuData();
    void CreateWorldData();
    void CreateShopData();
    void CreateCutsceneData();
    void CreateMGHogData();
    void CreateMGFpData();
    void CreateMGUaData();
    void CreateMGStackerData();
    // The customer figures of the current world.
    void CreateCustomersList();

    // ---- inspection ----
    const std::map<CV50::str, eResourceType>& GetCatalogue() const { return mCatalogue; }
    const std::map<CV50::str, eResourceType>& GetQueue() const { return mQueue; }
    size_t GetQueuedTotal() const { return mQueuedTotal; }
    const std::vector<int>& GetCustomersList() const { return mCustomers; }
    CV50::TAssetMap& GetLoadTargetMap() { return *mLoadTarget; }
    CV50::TAssetMap& GetPreviousSceneMap() { return *mPreviousScene; }
    // The milliseconds that time the slices (the platform's time by default).
    void SetTimeSource(std::function<uint32_t()> now) { mNow = std::move(now); }

private:
    TResourceManager();

    void CreateResourceList();
    void LoadConfig();
    void LoadCursors();
    void UnloadConfig();
    void LoadByKind(CV50::str const& name, eResourceType kind);
    // A document of a loaded scene names its fault at once; the configuration's waits to be
    // asked for (nameFault false).
    void LoadXml(CV50::str const& name, bool nameFault);
    void LoadIni(CV50::str const& name);
    void LoadTexture(CV50::str const& name);
    void LoadAnimTexture(CV50::str const& name);
    void ClearQueue();
    // Scene changes: the load target becomes the previous scene's map, the other map is
    // emptied and becomes the load target.
    void SwapSceneMaps();
    void EnqueueMiniGameCommon(bool withRunningTansy);
    uint32_t Now() const;
    // Fixed pictures that the game ships are fetched only when present, without complaint.
    bool IsCataloguedPicture(CV50::str const& name) const;
    // A picture asked for, with the file that names it: false (named once a run) when it leads
    // to no file, so that nothing looks for it further.
    bool AskForPicture(CV50::str const& name, CV50::str const& namer) const;

    static TResourceManager* sInstance;

    CV50::TAssetMap mMaps[2];
    CV50::TAssetMap* mLoadTarget = &mMaps[0];
    CV50::TAssetMap* mPreviousScene = &mMaps[1];
    CV50::TAssetMap mMenuScene;
    CV50::TAssetMap mCursors;
    using TXmlEntry = std::pair<std::unique_ptr<CV50::TXmlDocument>, std::unique_ptr<TBezierFunctionSet>>;
    void ReloadXmlEntry(CV50::str const& name, TXmlEntry& entry);
    // A content XML document, empty, read within the content's size and quietly.
    static std::unique_ptr<CV50::TXmlDocument> ContentDocument();
    // A fault kept for a file and whether some line or caller has named it.
    struct sFileFault {
        CV50::str mWhat;
        bool mNamed = false;
    };
    // Keeps the fault of the file's last load (none: the file was read).
    void KeepFault(CV50::str const& name, CV50::str const& fault);
    // A kept fault that nothing named yet is named now: "ERROR: <kind> file <name>: <fault>".
    void NameFault(CV50::str const& name, const char* kind);
    // The kept fault quietly, which counts as naming it; false when none is kept.
    bool AskFault(CV50::str const& name, CV50::str& fault);

    std::map<CV50::str, TXmlEntry> mXml;
    std::map<CV50::str, sFileFault> mFileFaults;
    std::map<CV50::str, std::unique_ptr<TIni>> mIni;
    std::vector<int> mCustomers;
    std::map<CV50::str, eResourceType> mExtensions;
    std::map<CV50::str, eResourceType> mCatalogue;
    std::map<CV50::str, eResourceType> mQueue;
    size_t mQueuedTotal = 0;
    std::function<uint32_t()> mNow;
};
