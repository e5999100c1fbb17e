// A file that is there but is no file to read (a FIFO, whose open for reading would wait for a
// writer for good, loose or as the archive a member lies in) or to write (a folder): every reader
// and writer that meets one names it in one line of its own words, saying why, and goes on
// without it; a reader that hands its fault to its caller writes no line and hands on the same
// words. Never the door's line and the reader's "cannot be opened" both.
#include "app/cv_init.h"
#include "framework/ini.h"
#include "fs/jp2_codec.h"
#include "fs/jpeg_codec.h"
#include "fs/png_codec.h"
#include "fs/xml.h"
#include "model3d/container_file_test.h"
#include "model3d/model3d_test_support.h"
#include "render/animation_file.h"
#include "script/lua_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <lua.hpp>
#include <string>
#include <sys/stat.h>

using namespace CV50;

namespace {

using FileRefusalTest = model3dtest::ContainerFileTest;

constexpr const char* kFifoFault = "is a FIFO, not a file";
constexpr const char* kFolderFault = "cannot be opened (Is a directory)";

// Where the file a case reads or writes stands.
enum class EPlace {
    kFifo, // a FIFO in the assets folder
    kArchiveMadeFifo, // a member of an archive that became a FIFO after it was mounted
    kFolder, // a folder in the user's folder
};

TEST_F(FileRefusalTest, EachReaderNamesARefusedFileOnceInItsOwnWords)
{
    const std::string settings = "::" + (mRoot / "assets/settings.xml").string();
    const struct {
        EPlace place;
        const char* file;
        std::function<std::string(str const&)> use; // the fault handed on, if any
        std::string line; // the one line written, or empty when the fault is handed on
    } cases[] = {
        {EPlace::kFifo, "settings.xml",
         [&](str const&) { return qnReadSettings(str(settings.c_str())) ? "read" : ""; },
         "ERROR: Settings file " + settings + " " + kFifoFault + "; using the default settings."},
        {EPlace::kFifo, "config/loud.xml",
         [](str const& name) { return TXmlDocument().LoadFile(name) ? "read" : ""; },
         std::string("ERROR: XML file config/loud.xml: ") + kFifoFault},
        {EPlace::kFifo, "config/quiet.xml",
         [](str const& name) {
             TXmlDocument document;
             document.SetQuiet(true);
             return document.LoadFile(name) ? "read" : document.GetFault();
         },
         ""},
        {EPlace::kFifo, "config/cutscene.ini",
         [](str const& name) -> std::string {
             const TIni ini(name);
             return ini.SectionExist(str("scene")) ? "read" : ini.GetFault().get_utf8();
         },
         ""},
        {EPlace::kFifo, "anims/walk.anm",
         [](str const& name) -> std::string {
             TAnimationDescription description;
             str fault;
             return qnParseAnimationAnm(name, description, fault) ? "read" : fault.get_utf8();
         },
         ""},
        {EPlace::kFifo, "pictures/a.png",
         [](str const& name) {
             unsigned char* pixels = nullptr;
             int width = 0, height = 0, alpha = 0;
             return EzPngLoadImage(name, &pixels, &width, &height, nullptr, &alpha) ? "read" : "";
         },
         std::string("ERROR: EzPngLoadImage 'pictures/a.png': ") + kFifoFault},
        {EPlace::kFifo, "pictures/a.jpg",
         [](str const& name) {
             unsigned char* pixels = nullptr;
             int width = 0, height = 0;
             return EzJpegLoadImage(name, &pixels, &width, &height) ? "read" : "";
         },
         std::string("ERROR: EzJpegLoadImage 'pictures/a.jpg': ") + kFifoFault},
        {EPlace::kFifo, "pictures/a.jp2",
         [](str const& name) {
             unsigned char* pixels = nullptr;
             int width = 0, height = 0, alpha = 0;
             return EzJp2LoadImage(name, &pixels, &width, &height, &alpha) ? "read" : "";
         },
         std::string("ERROR: EzJp2LoadImage 'pictures/a.jp2': ") + kFifoFault},
        {EPlace::kFifo, "models/a.dae",
         [](str const& name) {
             const std::shared_ptr<TContainerFile> container = TContainerFileImpl::Get(name, true);
             return container && container->GetLoadState() == TAsset::kFailed ? "" : "read";
         },
         std::string("ERROR: Collada File models/a.dae ") + kFifoFault + "."},
        {EPlace::kFifo, "models/a.p3d",
         [](str const& name) {
             const std::shared_ptr<TContainerFile> container = TContainerFileImpl::Get(name, true);
             return container && container->GetLoadState() == TAsset::kFailed ? "" : "read";
         },
         std::string("ERROR: TP3dFile : models/a.p3d: ") + kFifoFault},
        {EPlace::kFifo, "scripts/a.lua",
         [](str const& name) {
             lua_State* L = luaL_newstate();
             const bool loaded = qnLuaLoadFile(L, name.get_utf8()) == 0;
             const std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
             lua_close(L);
             return loaded ? "read" : message;
         },
         ""},
        {EPlace::kArchiveMadeFifo, "config/packed.xml",
         [](str const& name) { return TXmlDocument().LoadFile(name) ? "read" : ""; },
         std::string("ERROR: XML file config/packed.xml: ") + kFifoFault},
        {EPlace::kFolder, "user:shot.png",
         [](str const& name) {
             const unsigned char pixel[4] = {};
             return EzPngSaveImage(name, 1.0f, 1, 1, 4, pixel) ? "written" : "";
         },
         std::string("ERROR: EzPngSaveImage 'user:shot.png': ") + kFolderFault},
        {EPlace::kFolder, "user:shot.jpg",
         [](str const& name) {
             const unsigned char pixel[4] = {};
             return EzJpegSaveImage(name, 1.0f, 1, 1, 4, pixel) ? "written" : "";
         },
         std::string("ERROR: EzJpegSaveImage 'user:shot.jpg': ") + kFolderFault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path assets = mRoot / "assets";
        switch (c.place) {
        case EPlace::kFifo:
            std::filesystem::create_directories((assets / c.file).parent_path());
            ASSERT_EQ(mkfifo((assets / c.file).c_str(), 0600), 0);
            break;
        case EPlace::kArchiveMadeFifo:
            fstest::WriteBytes(assets / "packed.qnp", fstest::MakeArchive({{c.file, "<packed/>"}}));
            break;
        case EPlace::kFolder:
            std::filesystem::create_directories(
                std::filesystem::path(TFile::TranslateResource(str(c.file), false).get_utf8()) / "inside");
            break;
        }
        TFile::ShutDownFileSystem();
        TFile::ScanForResources();
        if (c.place == EPlace::kArchiveMadeFifo) {
            std::filesystem::remove(assets / "packed.qnp");
            ASSERT_EQ(mkfifo((assets / "packed.qnp").c_str(), 0600), 0);
        }
        std::string handedOn;
        const std::string log = model3dtest::LogOf([&] { handedOn = c.use(str(c.file)); });
        if (c.line.empty()) {
            EXPECT_EQ(log, "");
            EXPECT_NE(handedOn.find(kFifoFault), std::string::npos) << handedOn;
        } else {
            EXPECT_EQ(log, c.line + "\n");
            EXPECT_EQ(handedOn, "");
        }
        std::filesystem::remove(assets / "packed.qnp"); // the next scans mount no FIFO
    }
}

} // namespace
