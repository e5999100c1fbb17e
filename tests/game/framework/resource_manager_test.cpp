// The resource manager over a resource folder written by the test: the catalogue's kinds, the
// queue's folders and names, "{world}", the progress arithmetic, LoadNow, the configuration
// folder with its curve sets and its reload, and the scene lists of the loading window.
#include "framework/resource_manager.h"

#include "framework/bezier_function_set.h"
#include "framework/bezier_function_union.h"
#include "framework/data_container.h"
#include "framework/ini.h"
#include "framework/shell_links.h"
#include "fs/file.h"
#include "fs/fs_test_support.h"
#include "online/prefs_test_support.h"
#include "fs/xml.h"
#include "shell/player_progress.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using CV50::str;
using Kind = TResourceManager::eResourceType;

namespace {

// Builds a file with one curve "x" running from (0, 0) to (1, value), so reading it at 1 gives
// back the value passed in: CurveFile("10") yields 10.
std::string CurveFile(const char* value)
{
    return std::string(R"(<Curves folder_count="0" count="1">)") + R"(<Curve1 name="x" point_count="2">)"
           + R"(<Point1 position="0 0"/><Point2 position="1 )" + value + R"("/></Curve1></Curves>)";
}

} // namespace

class ResourceManagerTest : public prefstest::PrefsTest {
protected:
    // The order matters: the files are written first, then scanned, and the manager is created
    // last, since its catalogue comes from what the scan found.
    void SetUp() override
    {
        prefstest::PrefsTest::SetUp();
        for (const char* name : {"ui/a.png", "ui/A.xml", "ui/x.png", "ui/x.jpg", "ui/buttons/y.png", "uix/z.png",
                                 "ui/readme.txt", "ui/v1.0/noext", "restaurants/r.png",
                                 "restaurants/log_ride/table.png", "restaurants/log_ride/chairs/c.png",
                                 "customers/02/walk.png", "customers/04/walk.png", "chef/chef.png"})
            fstest::WriteBytes(mRoot / "assets" / name, "not read");
        // Unlike the pictures above, which are only catalogued by name here, the configuration
        // files are parsed and need real content.
        fstest::WriteBytes(mRoot / "assets/config/menu.ini", "[COMMON]\ntime = 12.5\n");
        fstest::WriteBytes(mRoot / "assets/config/curves/fly.xml", CurveFile("10"));
        fstest::WriteBytes(mRoot / "assets/config/level.xml", "<Level goal=\"100\"/>");
        fstest::WriteBytes(mRoot / "assets/config/broken.xml", "<Level goal=");
        CV50::TFile::ScanForResources();
        // Keeps what Create writes to stderr, so a test can check that the broken document is not
        // reported until someone asks for it.
        testing::internal::CaptureStderr();
        mManager = TResourceManager::Create();
        mCreateOutput = testing::internal::GetCapturedStderr();
        TShellLinks::SetPlayerProgress(&mProgress);
    }
    void TearDown() override
    {
        // The link points at a member of this fixture, so it is taken back before the fixture goes
        // away.
        TShellLinks::SetPlayerProgress(nullptr);
        // Covers the tests that made player data; if it stayed, the next test could not start
        // without any, as the world name test must.
        TUserData::Delete();
        TResourceManager::Delete();
        prefstest::PrefsTest::TearDown();
    }
    // Returns the waiting names in the queue's own order, so comparing with a list checks order as
    // well as content.
    std::vector<std::string> Queue() const
    {
        std::vector<std::string> names;
        for (const auto& [name, kind] : mManager->GetQueue())
            names.emplace_back(name.get_utf8());
        return names;
    }
    // A name that is not in the catalogue gives kNone, which lets one table of cases hold both
    // present and absent names.
    Kind CatalogueKind(const char* name) const
    {
        const auto& catalogue = mManager->GetCatalogue();
        const auto entry = catalogue.find(str(name));
        return entry == catalogue.end() ? TResourceManager::kNone : entry->second;
    }
    // Creates the player data on first use and afterwards only changes its world. Until a test
    // calls this there is no player data at all.
    void InWorld(int world)
    {
        TUserData* data = TUserData::GetInstance() ? TUserData::GetInstance() : TUserData::Create(nullptr);
        data->mWorld = world;
    }

    TResourceManager* mManager = nullptr;
    TPlayerProgressLink mProgress;
    std::string mCreateOutput;
};

// Pictures and animations lose their extension and are stored in lower case, while configuration
// files keep theirs. ui/a.png and ui/A.xml together make one animation, and the XML gets no entry
// of its own; ui/x.png and ui/x.jpg share one picture entry. The text file is left out, and the
// dot in the folder v1.0 is not taken for the start of an extension.
TEST_F(ResourceManagerTest, CataloguesPicturesAnimationsXmlAndIniByName)
{
    const std::pair<const char*, Kind> cases[] = {
        {"ui/a", TResourceManager::kAnimation},   {"ui/a.xml", TResourceManager::kNone},
        {"ui/x", TResourceManager::kPicture},     {"ui/x.png", TResourceManager::kNone},
        {"config/menu.ini", TResourceManager::kIni}, {"config/level.xml", TResourceManager::kXml},
        {"ui/readme", TResourceManager::kNone},   {"ui/v1", TResourceManager::kNone},
        {"ui/v1.0/noext", TResourceManager::kNone},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(CatalogueKind(name), kind) << name;
}

TEST_F(ResourceManagerTest, FoldersQueueTheirOwnEntriesInNameOrder)
{
    // The folder is given in capitals and without its slash, and is found all the same. The result
    // is the number of names now waiting.
    EXPECT_EQ(mManager->EnqueueDirectory(str("UI"), false), 2u);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"ui/a", "ui/x"}));
    // ui/a and ui/x are waiting already and are not queued twice; the subfolder adds only
    // ui/buttons/y.
    mManager->EnqueueDirectory(str("ui/"), true);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"ui/a", "ui/buttons/y", "ui/x"})) << "never uix/z";
    // A name outside the catalogue is not queued, so the count stays at 3. The next call finds its
    // entry in spite of the capitals and makes it 4.
    EXPECT_EQ(mManager->EnqueueFile(str("ui/missing")), 3u);
    EXPECT_EQ(mManager->EnqueueFile(str("UIX/Z")), 4u);
    EXPECT_EQ(mManager->GetQueuedTotal(), 4u);

    // The last argument lets subfolders count. The slash at the end of the folder is what keeps
    // uix/z out of ui/.
    EXPECT_TRUE(TResourceManager::FileInDirectory(str("ui/x"), str("ui/"), false));
    EXPECT_FALSE(TResourceManager::FileInDirectory(str("ui/b/x"), str("ui/"), false));
    EXPECT_TRUE(TResourceManager::FileInDirectory(str("ui/b/x"), str("ui/"), true));
    EXPECT_FALSE(TResourceManager::FileInDirectory(str("uix/z"), str("ui/"), true));

    // LoadNow loads one resource and drops whatever waited.
    EXPECT_EQ(mManager->GetIni(str("config/menu.ini"))->Get(str("COMMON"), str("time")), str("12.5"));
    // Four names are waiting at this point. Both the queue and its total must be empty afterwards,
    // as the total is what progress is measured against.
    mManager->LoadNow(str("config/level.xml"));
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(mManager->GetQueuedTotal(), 0u);
}

TEST_F(ResourceManagerTest, TheWorldNamesItsFolderAndWorldZeroTheParent)
{
    // The name is changed in place. With no player data there is no world to put in, so the
    // placeholder stays as it is.
    str name("restaurants/{world}/chairs");
    TResourceManager::ReplaceWorldName(name);
    EXPECT_EQ(name, str("restaurants/{world}/chairs")) << "no player data: unchanged";

    // World 2 stands for log_ride. The search includes subfolders, so the chairs come along, while
    // restaurants/r in the parent does not.
    InWorld(2);
    mManager->EnqueueDirectory(str("restaurants/{world}"), true);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"restaurants/log_ride/chairs/c", "restaurants/log_ride/table"}));

    mManager->LoadNow(str()); // empties the queue
    // For world 0 the placeholder leaves the restaurants folder itself; without subfolders that is
    // only r.
    InWorld(0);
    mManager->EnqueueDirectory(str("restaurants/{world}"), false);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"restaurants/r"}));
}

// The percentage is cut off, not rounded: 1 left of 200 is 99.5 and gives 99, so 100 appears only
// when nothing is left. 3 left of 7 is 4/7, or 57. A total of 0 counts as finished and gives 100
// without a division.
TEST_F(ResourceManagerTest, ProgressCountsWhatIsLeft)
{
    const struct {
        size_t left, total;
        int progress;
    } cases[] = {{1, 200, 99}, {0, 200, 100}, {0, 0, 100}, {100, 200, 50}, {199, 200, 0}, {3, 7, 57}, {1, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TResourceManager::Progress(c.left, c.total), c.progress) << c.left << " of " << c.total;
}

TEST_F(ResourceManagerTest, TheConfigurationStaysLoadedAndReloadsFromDisk)
{
    // A broken document is named once, when it is first asked for; the fault stays to be read.
    EXPECT_EQ(mCreateOutput.find("ERROR: "), std::string::npos) << mCreateOutput;
    // Two requests for the broken document are captured together, so a repeated message would show
    // up in the same text.
    testing::internal::CaptureStderr();
    EXPECT_EQ(mManager->GetXml(str("config/broken.xml")), nullptr);
    EXPECT_EQ(mManager->GetXml(str("config/broken.xml")), nullptr);
    const std::string asked = testing::internal::GetCapturedStderr();
    // rfind with position 0 tests whether the text starts with the message. The find from position
    // 1 below skips that first "ERROR: " and looks for a second.
    EXPECT_EQ(asked.rfind("ERROR: XML file config/broken.xml: ", 0), 0u) << asked;
    EXPECT_EQ(asked.find("ERROR: ", 1), std::string::npos) << asked;
    // The three answers of XmlFault: a description for a document that does not parse, a fixed
    // text for one that is not there, and an empty text for a good one.
    EXPECT_NE(std::string(mManager->XmlFault(str("config/broken.xml")).get_utf8()), "");
    EXPECT_EQ(std::string(mManager->XmlFault(str("config/none.xml")).get_utf8()), "missing or not opened");
    EXPECT_EQ(std::string(mManager->XmlFault(str("config/level.xml")).get_utf8()), "");
    ASSERT_NE(mManager->GetXml(str("config/level.xml")), nullptr);
    EXPECT_EQ(mManager->GetBSet(str("config/level.xml")), nullptr) << "not a curve file";
    // Configuration names must match exactly, unlike the queue's names, where "UIX/Z" finds uix/z.
    EXPECT_EQ(mManager->GetXml(str("CONFIG/LEVEL.XML")), nullptr) << "exact names";
    // The pointer is kept across the reload below, to show that code holding a curve set sees the
    // new curve through the same address.
    TBezierFunctionSet* curves = mManager->GetBSet(str("config/curves/fly.xml"));
    ASSERT_NE(curves, nullptr);
    EXPECT_FLOAT_EQ(curves->getValue(str("x"), 1.0f, -1.0f), 10.0f);

    // The files are overwritten under their old names and not scanned again, so the new values can
    // only come from reading them once more.
    fstest::WriteBytes(mRoot / "assets/config/curves/fly.xml", CurveFile("30"));
    fstest::WriteBytes(mRoot / "assets/config/level.xml", "<Level goal=\"250\"/>");
    fstest::WriteBytes(mRoot / "assets/config/menu.ini", "[COMMON]\ntime = 20\n");
    mManager->ReloadConfig();
    EXPECT_EQ(mManager->GetBSet(str("config/curves/fly.xml")), curves) << "the set is reloaded in place";
    EXPECT_FLOAT_EQ(curves->getValue(str("x"), 1.0f, -1.0f), 30.0f);
    // The document is asked for again after the reload; only the curve set is checked to keep its
    // address.
    EXPECT_STREQ(mManager->GetXml(str("config/level.xml"))->FirstChildElement()->Attribute("goal"), "250");
    EXPECT_EQ(mManager->GetIni(str("config/menu.ini"))->Get(str("COMMON"), str("time")), str("20"));

    // A curve file that is one no more loses its set.
    fstest::WriteBytes(mRoot / "assets/config/curves/fly.xml", "<Other/>");
    mManager->ReloadConfig();
    EXPECT_EQ(mManager->GetBSet(str("config/curves/fly.xml")), nullptr);
    // The caller owns the union it is given, so the test holds it in a unique_ptr.
    std::unique_ptr<TBezierFunctionUnion> playback(mManager->GetBezierUnion(str("config/curves/fly.xml")));
    EXPECT_NE(playback, nullptr) << "an empty playback, never null";

    // One document alone: only that one is read again.
    fstest::WriteBytes(mRoot / "assets/config/level.xml", "<Level goal=\"300\"/>");
    // The ini file changes on disk too, but ReloadXml must leave it alone: the manager still
    // answers 20, not 30.
    fstest::WriteBytes(mRoot / "assets/config/menu.ini", "[COMMON]\ntime = 30\n");
    EXPECT_TRUE(mManager->ReloadXml(str("config/level.xml")));
    EXPECT_STREQ(mManager->GetXml(str("config/level.xml"))->FirstChildElement()->Attribute("goal"), "300");
    EXPECT_EQ(mManager->GetIni(str("config/menu.ini"))->Get(str("COMMON"), str("time")), str("20"));
    EXPECT_FALSE(mManager->ReloadXml(str("config/broken.xml"))) << "never cached";
}

// One test walks through the scenes in sequence. Each step builds on the queue, the world and the
// load target map the previous one left, so the steps cannot be reordered freely.
TEST_F(ResourceManagerTest, SceneListsQueueTheirSetsForEachWorld)
{
    // The folders and files each list names, as written beside the catalogue so every one is queued.
    for (const char* name :
         {"map/m.png", "mainmenu/logo.png", "hiscore/h.png", "help/p.png", "trophy/t.png", "ui/surfaces/timer.png",
          "ui/surfaces/panel.png", "customers/07/stand_happy.png", "customers/07/stand_happy_mask.png",
          "customers/01/stand_happy_mask.png", "progress/p.png", "restaurants/common/c.png",
          "restaurants/pirate_ship/deck.png", "restaurants/gold_mine/environment/rock.png",
          "customers/01/walk.png", "customers/03/walk.png", "customers/05/walk.png", "customers/09/walk.png",
          "chef/gold_mine/c.png", "tansy/run_r.png", "tansy/walk.png", "helper1/h.png", "restaurants/timer.png",
          "shop/s.png", "shop/common/c.png", "shop/log_ride/l.png", "shop/gold_mine/g.png", "minigame/m.png",
          "minigame_hog/h.png", "minigame_hog/log_ride/l.png", "minigame_stacker/products/p.png",
          "minigame_stacker/s.png", "cutscenes/c.png", "cutscenes/03/a.png", "cutscenes/04/b.png"})
        fstest::WriteBytes(mRoot / "assets" / name, "not read");
    // The catalogue made in SetUp does not know the files just written, so they are scanned and
    // the manager is created afresh before any list is built.
    CV50::TFile::ScanForResources();
    testing::internal::CaptureStderr(); // the broken document again
    mManager = TResourceManager::Create();
    testing::internal::GetCapturedStderr();
    TUserData* data = TUserData::Create(nullptr);
    CV50::TPrefsDB prefs(true);
    // The container is given the address of a local variable, so it is deleted at the end of the
    // test, before that variable goes out of scope.
    cDataContainer::Create(&prefs);

    // Indexed by world, with an empty list for world 0. The comparison is of whole vectors, so the
    // order of the figures counts too.
    const std::vector<std::vector<int>> figures = {{}, {1, 2, 3}, {1, 2, 3, 8, 9}, {1, 2, 3, 8, 9, 7},
                                                   {4, 5, 1, 8, 9, 7}, {4, 5, 6, 2, 9, 7}, {4, 2, 6, 8, 9, 7}};
    for (int world = 0; world <= 6; ++world) {
        data->mWorld = world;
        mManager->CreateCustomersList();
        EXPECT_EQ(mManager->GetCustomersList(), figures[size_t(world)]) << "world " << world;
    }

    // The ui entries come from the files of SetUp. Of the customers only two pictures are wanted:
    // the mask of figure 01 and the plain picture of figure 07. Their walks stay out.
    mManager->CreateMenuData();
    EXPECT_EQ(Queue(), (std::vector<std::string>{"customers/01/stand_happy_mask", "customers/07/stand_happy",
                                                 "help/p", "hiscore/h",
                                                 "mainmenu/logo", "map/m", "trophy/t", "ui/a", "ui/buttons/y",
                                                 "ui/surfaces/panel", "ui/surfaces/timer", "ui/x"}))
        << "figure 07 has no mask in the list";

    // World 6 stands for gold_mine and has the figures 4, 2, 6, 8, 9 and 7. Figures 6 and 8 have
    // no files here and add nothing; the walks of 1, 3 and 5 are not wanted. The menu's own
    // entries, such as map/m, are gone, so this list replaces the queue.
    data->mWorld = 6;
    mManager->CreateWorldData();
    EXPECT_EQ(Queue(), (std::vector<std::string>{
                           "chef/chef", "chef/gold_mine/c", "customers/02/walk", "customers/04/walk",
                           "customers/07/stand_happy", "customers/07/stand_happy_mask", "customers/09/walk", "help/p",
                           "helper1/h", "progress/p", "restaurants/common/c", "restaurants/gold_mine/environment/rock",
                           "restaurants/r", "restaurants/timer", "tansy/run_r", "tansy/walk", "ui/a",
                           "ui/buttons/y", "ui/surfaces/panel", "ui/surfaces/timer", "ui/x"}));

    // The shop adds to the restaurant's map; the other lists swap the maps.
    CV50::TAssetMap* restaurant = &mManager->GetLoadTargetMap();
    // World 2 brings the log_ride folders of both the restaurant and the shop, and leaves those of
    // gold_mine out.
    data->mWorld = 2;
    mManager->CreateShopData();
    // The load target is the same map object as before, although the queue itself was built anew:
    // the chef and the customers no longer wait.
    EXPECT_EQ(&mManager->GetLoadTargetMap(), restaurant);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"progress/p", "restaurants/common/c", "restaurants/log_ride/chairs/c",
                                                 "restaurants/log_ride/table", "restaurants/r", "restaurants/timer",
                                                 "shop/common/c",
                                                 "shop/log_ride/l", "shop/s", "ui/a", "ui/buttons/y",
                                                 "ui/surfaces/panel", "ui/surfaces/timer", "ui/x"}));

    // Cutscenes keep what waits; cutscene 3 queues its own folder and the flat one.
    mManager->LoadNow(str());
    // Queued by hand so that something is waiting; it must still be there after the cutscene list
    // is added.
    mManager->EnqueueFile(str("map/m"));
    // The number 3 selects the folder "03", with two digits; the picture in cutscenes/04 must not
    // be queued.
    cDataContainer::GetInstance()->SetInt(str("current_cutscene"), 3);
    mManager->CreateCutsceneData();
    EXPECT_EQ(Queue(), (std::vector<std::string>{"cutscenes/03/a", "cutscenes/c", "map/m", "ui/a", "ui/buttons/y",
                                                 "ui/x"}));

    mManager->CreateMGStackerData();
    // The restaurant's map has become the previous one, so it was still the load target until now:
    // the cutscene list did not swap the maps.
    EXPECT_EQ(&mManager->GetPreviousSceneMap(), restaurant);
    // The queue is copied and only two names are counted, so this step does not fix the rest of
    // the stacker's list.
    const std::vector<std::string> stacker = Queue();
    EXPECT_EQ(std::count(stacker.begin(), stacker.end(), "tansy/run_r"), 0) << "the stacker runs no Tansy";
    EXPECT_EQ(std::count(stacker.begin(), stacker.end(), "minigame_stacker/products/p"), 1);
    data->mWorld = 2;
    mManager->CreateMGHogData();
    // Tansy's run is queued but not her walk, and the world adds only its own subfolder of
    // minigame_hog.
    EXPECT_EQ(Queue(), (std::vector<std::string>{"minigame_hog/h", "minigame_hog/log_ride/l", "tansy/run_r", "ui/a",
                                                 "ui/buttons/y", "ui/surfaces/panel", "ui/surfaces/timer", "ui/x"}))
        << "hidden objects without the shared minigame folder";
    cDataContainer::Delete();
}
