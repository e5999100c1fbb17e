// TMenuScene: the main menu's animated backdrop, a scene in the cutscene format (pictures,
// texts and sounds on one timeline) plus four window holders, picture sections that move
// groups of the menu's windows along:
//   "COPYRIGHT" -> "copyright_holder", "PLAY_BUTTONS" -> "play_buttons_holder",
//   "BUTTONS" -> "buttons_holder", "WELCOME" -> "welcome_holder".
// Deleting the scene puts the windows back where the menu's script placed them.
#pragma once
#include "framework/cutscene.h"

namespace CV50 {
class TWindow;
}

class TMenuScene : public TCutscene {
public:
    // The scene INI of that name, its holders carrying the named descendants of the menu.
    TMenuScene(const CV50::str& name, CV50::TWindow* menu);

private:
    // A holder whose window the menu lacks still plays; it moves nothing.
    void CreateHolders(const TIni& ini, const CV50::str& name, CV50::TWindow* menu);
};
