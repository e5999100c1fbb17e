// Fuzz target: the front end's files in the built content, each read by what reads it in the
// game: the medals screen ("config/medals/trophies.xml": its 35 trophies, some earned and shown,
// some newly earned and fading in, the others not, pointed at one after the other), the sound
// effects' list ("config/sounds.xml": the game's sound player made from it, every listed effect
// played three times over a second), the level intro pictures ("config/levels/intro.xml": asked
// for at each story level of both stories), the credits screen ("credits/credits.txt": its roll
// for a second and a half) and the cross-sell screen ("xsell/xsell.xml", a list a modder adds: the
// game ships none; every link pressed, the browser left out). The screens open as the game's
// buttons open them and close with Escape (fuzz_screens.h). The input's first byte picks the
// file, the rest stands as it, on the game's services kept for the whole process: no crash, no
// hang.
#include "framework/sound_player.h"
#include "platform/platform_data.h"
#include "render/texture.h"
#include "shell/headless_game.h"
#include "shell/user_data.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "fuzz_built_world.h"
#include "fuzz_screens.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

enum eFile { kTrophies, kSounds, kIntro, kCredits, kCrossSell };
const char* const kFiles[] = {"config/medals/trophies.xml", "config/sounds.xml", "config/levels/intro.xml",
                              "credits/credits.txt", "xsell/xsell.xml"};
constexpr int kFrames = 90;
// The frames a dialog may take to close once left.
constexpr int kCloseFrames = 300;
// The site's link and the games' (1 to 7).
constexpr int kLinks = 8;

// The scratch copy as the target needs it before the game's services start: the credits a
// folder of their own (the input takes the text's place there), and a cross-sell list and an
// intro pictures' file where the game ships none, for the input to take their places.
void Prepare()
{
    static const bool prepared = [] {
        fuzzbuilt::CopyBuiltFolder("credits");
        const std::filesystem::path assets = fuzzbuilt::Root() / "resources/assets";
        std::filesystem::create_directories(assets / "xsell");
        std::ofstream(assets / kFiles[kCrossSell]) << "<xsell/>";
        std::ofstream(assets / kFiles[kIntro]) << "<pictures/>";
        return true;
    }();
    (void)prepared;
}

// The screen's dialog opened, played for that many frames with the pointer moving over it (and
// clicking where asked), then closed.
template <class Click>
void ShowDialog(const char* script, int frames, Click&& click)
{
    fuzzscreens::OpenDialog(script);
    for (int frame = 0; frame < frames && fuzzscreens::DialogOpen(); ++frame) {
        const CV50::TPoint pointer((frame * 97) % 1024, (frame * 61) % 768);
        fuzzscreens::Send(CV50::TEvent::kMouseMoved, pointer);
        click(frame);
        fuzzscreens::DrawnFrame();
    }
    fuzzscreens::CloseDialog(kCloseFrames);
}

// The medals screen: every second medal earned, every third of those not yet shown, so that
// trophies of all three states stand and some fade in. The settings' answer its script asks for
// (the headless game has no settings): no medal waits for the hiscore server.
void ShowTrophies()
{
    static const bool settings = RunScreenLua(CV50::str("function NumMedalsToSubmit() return 0 end"));
    (void)settings;
    TUserData& player = *TUserData::GetInstance();
    for (int medal = 0; medal < TUserData::kMedals; ++medal) {
        player.mMedals[medal] = medal % 2;
        player.mMedalsShown[medal] = medal % 3 != 0;
    }
    ShowDialog("scripts/medals.lua", kFrames, [](int) {});
}

// The game's sound player made from the list, as the audio manager makes it, and every listed
// effect played three times over a second, then stopped.
void PlaySounds()
{
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::TXmlDocument* list = resources ? resources->GetXml(CV50::str(kFiles[kSounds])) : nullptr;
    TSoundPlayer player(list);
    std::vector<CV50::str> names;
    const TiXmlElement* root = list ? list->RootElement() : nullptr;
    for (const TiXmlElement* element = root ? root->FirstChildElement() : nullptr; element;
         element = element->NextSiblingElement())
        if (const char* path = element->Attribute("path"))
            names.push_back(CV50::str(path));
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 20 == 0)
            for (const CV50::str& name : names)
                player.PlaySoundW(name);
        player.UpdateSoundQueues();
        fuzzscreens::Game().Frame();
        fuzzscreens::WindowsFrame();
    }
    for (const CV50::str& name : names)
        player.StopSound(name);
}

// The intro picture asked for at every story level of both stories.
void AskIntros()
{
    TUserData& player = *TUserData::GetInstance();
    for (int mode : {0, 1}) {
        player.mGameMode = mode;
        player.mModeIndex = mode;
        for (unsigned level = 1; level <= TUserData::kLastLevel; ++level) {
            player.SetCurrLevelNum(level);
            if (player.IsIntroPictureRequired())
                CV50::TTexture::Get(player.GetIntroPictureName());
        }
    }
}

// The cross-sell screen, every game's link and the site's pressed in turn (the browser is left
// out: nothing is opened).
void ShowCrossSell()
{
    static const bool noBrowser =
        (CV50::TPlatformData::SetLauncher([](const std::vector<std::string>&) { return true; }), true);
    (void)noBrowser;
    ShowDialog("scripts/xsell.lua", 2 * kLinks, [](int frame) {
        if (frame % 2 == 1)
            return;
        const CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance();
        CV50::TWindow* dialog = windows ? windows->GetTopModalWindow() : nullptr;
        const int link = frame / 2;
        const std::string name = link == 0 ? "gamesite" : "xsellbutton" + std::to_string(link);
        if (CV50::TWindow* button = dialog ? dialog->GetChildWindow(CV50::str(name.c_str()), -1) : nullptr) {
            const CV50::TRect rect = button->GetWindowRect();
            fuzzscreens::Click(CV50::TPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        }
    });
}

} // namespace

// The first byte picks the file.
FRYHAVEN_XML_MUTATOR(std::size(kFiles))

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    Prepare();
    fuzzscreens::Game();
    const auto file = eFile(data[0] % std::size(kFiles));
    fuzzbuilt::WithFile(kFiles[file], data + 1, size - 1, [file] {
        switch (file) {
        case kTrophies: ShowTrophies(); break;
        case kSounds: PlaySounds(); break;
        case kIntro: AskIntros(); break;
        case kCredits: ShowDialog("scripts/credits.lua", kFrames, [](int) {}); break;
        case kCrossSell: ShowCrossSell(); break;
        }
        fuzzscreens::SettleInput();
    });
    return 0;
}
