// The table of the game's window types: a name the Lua screens use and the class it creates.
// The rows follow the order of registration; the restaurants, the pirate ship, the mini-games,
// the shop and the front-end screens add theirs in their places as they come.
#include "main/window_types.h"

#include "core/class_id.h"
#include "core/str.h"
#include "framework/button_ext.h"
#include "framework/cutscene_loop.h"
#include "framework/loader.h"
#include "minigames/flip_plate/loop.h"
#include "minigames/flip_plate/panel_status.h"
#include "minigames/flip_plate/panels.h"
#include "minigames/hog/loop.h"
#include "minigames/hog/panel_status.h"
#include "minigames/hog/panels.h"
#include "minigames/stacker/loop.h"
#include "minigames/stacker/panel_status.h"
#include "minigames/stacker/panels.h"
#include "minigames/tutorial_panel.h"
#include "minigames/up_in_the_air/loop.h"
#include "minigames/up_in_the_air/panel_status.h"
#include "minigames/up_in_the_air/panels.h"
#include "pirate/screen/game_loop.h"
#include "pirate/screen/panel_tutorial.h"
#include "pirate/screen/panels.h"
#include "restaurant/screen/game_loop.h"
#include "restaurant/screen/panel_end.h"
#include "restaurant/screen/panel_start.h"
#include "restaurant/screen/panel_status.h"
#include "restaurant/screen/panel_tutorial.h"
#include "shell/frontend/anim_image.h"
#include "shell/frontend/blink_image.h"
#include "shell/frontend/choose_player.h"
#include "shell/frontend/credits.h"
#include "shell/frontend/custom_text_edit.h"
#include "shell/frontend/help4.h"
#include "shell/frontend/hiscore.h"
#include "shell/frontend/main_menu.h"
#include "shell/frontend/map.h"
#include "shell/frontend/medal.h"
#include "shell/frontend/options.h"
#include "shell/frontend/server_submit.h"
#include "shell/frontend/trophy_object.h"
#include "shop/panel_buy.h"
#include "shop/panel_tutorial.h"
#include "shop/shop_loop.h"
#include "ui/widgets/slider.h"
#include "ui/window_manager.h"

namespace {

// A type name with its class, or a class that registers itself (and what it publishes with it).
struct TWindowTypeRow {
    // Stays null in a row that fills in only mRegister. In the other rows it is the exact text a
    // screen script asks for, so a change here needs the same change in the scripts. It points to
    // a string literal, which lives as long as the program, so nothing owns or frees it.
    const char* mName = nullptr;
    // Holds the address of the class's ClassId function, not its result. The id is fetched when
    // RegisterWindowTypes walks the table, so building the table runs none of the window classes'
    // code and does not depend on the order in which other static objects are set up.
    CV50::TClassId (*mClassId)() = nullptr;
    // Handed to the window manager together with the name and the class id. It must belong to the
    // same class as mClassId: the types of the two fields do not tie them together, so a row that
    // mixes two classes would still compile.
    CV50::TWindowCreateFn mCreate = nullptr;
    // Decides how the row is read. When it is set, the registration calls it and ignores the other
    // three fields; when it is null, all three must be filled, because mClassId is then called
    // without a test of its own.
    void (*mRegister)(CV50::TWindowManager&) = nullptr;
};

// A plain row gives name, class id function and create function in the order of the struct's
// fields, and leaves mRegister at its null default. The TServerSubmit row names mRegister alone,
// so its other fields stay null and the class does its own registration at that place in the
// order. To add a window, include its header above and put a row here; the loop below takes its
// length from the array, so no count needs changing. Every entry is a literal or a function
// address, so the table is ready before any code runs.
const TWindowTypeRow kWindowTypes[] = {
    {"StartLoader", &TFHStartLoader::ClassId, &TFHStartLoaderDynamicCreate},
    {"Loader", &TFHLoader::ClassId, &TFHLoaderDynamicCreate},
    {"MainMenu", &TMainMenu::ClassId, &TMainMenuDynamicCreate},
    {"OptionsWindow", &TOptions::ClassId, &TOptionsDynamicCreate},
    {"Slider", &CV50::TSlider::ClassId, &CV50::TSliderDynamicCreate},
    {"ChoosePlayerWindow", &TChoosePlayer::ClassId, &TChoosePlayerDynamicCreate},
    {"CreditsWindow", &TCredits::ClassId, &TCreditsDynamicCreate},
    {"Map", &TMap::ClassId, &TMapDynamicCreate},
    {"HiscoreWindow", &THiscore::ClassId, &THiscoreDynamicCreate},
    {.mRegister = &TServerSubmit::Register},
    {"TextEdit", &TCustomTextEdit::ClassId, &TCustomTextEditDynamicCreate},
    {"MedalsWindow", &TMedal::ClassId, &TMedalDynamicCreate},
    {"FHPanelHelp4", &THelp4::ClassId, &THelp4DynamicCreate},
    {"FpMinigame", &TFHFpLoop::ClassId, &TFHFpLoopDynamicCreate},
    {"TButtonHand", &TButton_ext::ClassId, &TButton_extDynamicCreate},
    {"TrophyObject", &TTrophyObject::ClassId, &TTrophyObjectDynamicCreate},
    {"MgPanelTutorial", &TFHMgTutorialPanel::ClassId, &TFHMgTutorialPanelDynamicCreate},
    {"FpPanelStart", &TFHFpPanelStart::ClassId, &TFHFpPanelStartDynamicCreate},
    {"FpPanelStatus", &TFHFpPanelStatus::ClassId, &TFHFpPanelStatusDynamicCreate},
    {"FpPanelContinue", &TFHFpPanelContinue::ClassId, &TFHFpPanelContinueDynamicCreate},
    {"FpPanelFail", &TFHFpPanelFail::ClassId, &TFHFpPanelFailDynamicCreate},
    {"HOGMinigame", &TFHHogLoop::ClassId, &TFHHogLoopDynamicCreate},
    {"HogPanelStart", &TFHHogPanelStart::ClassId, &TFHHogPanelStartDynamicCreate},
    {"HogPanelStatus", &TFHHogPanelStatus::ClassId, &TFHHogPanelStatusDynamicCreate},
    {"HogPanelContinue", &TFHHogPanelContinue::ClassId, &TFHHogPanelContinueDynamicCreate},
    {"HogPanelFail", &TFHHogPanelFail::ClassId, &TFHHogPanelFailDynamicCreate},
    {"StackerMinigame", &TFHStackerLoop::ClassId, &TFHStackerLoopDynamicCreate},
    {"StackerPanelStart", &TFHStackerPanelStart::ClassId, &TFHStackerPanelStartDynamicCreate},
    {"StackerPanelStatus", &TFHStackerPanelStatus::ClassId, &TFHStackerPanelStatusDynamicCreate},
    {"StackerPanelContinue", &TFHStackerPanelContinue::ClassId, &TFHStackerPanelContinueDynamicCreate},
    {"StackerPanelFail", &TFHStackerPanelFail::ClassId, &TFHStackerPanelFailDynamicCreate},
    {"UaMinigame", &TFHUaLoop::ClassId, &TFHUaLoopDynamicCreate},
    {"UaPanelStart", &TFHUaPanelStart::ClassId, &TFHUaPanelStartDynamicCreate},
    {"UaPanelStatus", &TFHUaPanelStatus::ClassId, &TFHUaPanelStatusDynamicCreate},
    {"UaPanelContinue", &TFHUaPanelContinue::ClassId, &TFHUaPanelContinueDynamicCreate},
    {"UaPanelFail", &TFHUaPanelFail::ClassId, &TFHUaPanelFailDynamicCreate},
    {"CutsceneWindow", &TCutsceneLoop::ClassId, &TCutsceneLoopDynamicCreate},
    {"TextEdit", &TCustomTextEdit::ClassId, &TCustomTextEditDynamicCreate},
    {"AnimBitmap", &TAnimImage::ClassId, &TAnimImageDynamicCreate},
    {"BlinkBitmap", &TBlinkImage::ClassId, &TBlinkImageDynamicCreate},
    {"LR_GameLoop", &TLRGameLoop::ClassId, &TLRGameLoopDynamicCreate},
    {"LR_PanelStatus", &TLRPanelStatus::ClassId, &TLRPanelStatusDynamicCreate},
    {"LR_PanelStart", &TLRPanelStart::ClassId, &TLRPanelStartDynamicCreate},
    {"LR_PanelTutorial", &TLRTutorialPanel::ClassId, &TLRTutorialPanelDynamicCreate},
    {"LR_PanelWin", &TLRPanelWin::ClassId, &TLRPanelWinDynamicCreate},
    {"LR_PanelFail", &TLRPanelFail::ClassId, &TLRPanelFailDynamicCreate},
    {"PS_GameLoop", &TPSGameLoop::ClassId, &TPSGameLoopDynamicCreate},
    {"PS_PanelStatus", &TPSPanelStatus::ClassId, &TPSPanelStatusDynamicCreate},
    {"PS_PanelStart", &TPSPanelStart::ClassId, &TPSPanelStartDynamicCreate},
    {"PS_PanelTutorial", &TPSPanelTutorial::ClassId, &TPSPanelTutorialDynamicCreate},
    {"PS_PanelWin", &TPSPanelWin::ClassId, &TPSPanelWinDynamicCreate},
    {"PS_PanelFail", &TPSPanelFail::ClassId, &TPSPanelFailDynamicCreate},
    {"SHShopLoop", &TSHShopLoop::ClassId, &TSHShopLoopDynamicCreate},
    {"SHPanelBuy", &TSHPanelBuy::ClassId, &TSHPanelBuyDynamicCreate},
    {"SHPanelTutorial", &TSHPanelTutorial::ClassId, &TSHPanelTutorialDynamicCreate},
};

} // namespace

// Takes the manager by reference and hands the same one to both kinds of row, so a class that
// registers itself ends up in the same manager as its neighbours. It has to run before a screen
// script asks for one of these names.
void RegisterWindowTypes(CV50::TWindowManager& windows)
{
    // Walks the rows from top to bottom, so moving a row also moves the moment its class is
    // registered.
    for (TWindowTypeRow const& row : kWindowTypes) {
        // The test on mRegister must come first: for the TServerSubmit row the other branch would
        // call a null mClassId. For the "Map" row, mRegister is null, so the name becomes a
        // CV50::str, TMap::ClassId is called, and the manager gets both with TMapDynamicCreate.
        if (row.mRegister)
            row.mRegister(windows);
        else
            windows.AddWindowType(CV50::str(row.mName), row.mClassId(), row.mCreate);
    }
}
