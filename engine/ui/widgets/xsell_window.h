// TXSellWindow: the window of the screen that advertises other games (window type
// "XSellWindow"). It reads the list of games ("xsell/xsell.xml" unless the style's "config"
// names another file), writes each game's description and link into the text windows
// "descrip1" to "descrip7", hides the slots the list leaves empty, centres the buttons and logos
// on the positions the layout gives them, and opens a game's web page on request. Lua reaches
// the newest cross-sell window as "SetupXSell" and "LaunchGameLink" (xsell_window_lua.cpp);
// once it is gone they do nothing.
#pragma once
#include "script/lua_bind.h"
#include "ui/window.h"

#include <array>

struct lua_State;

namespace CV50 {

class TXSellWindow : public TWindow, public TLuaBindable {
public:
    static constexpr int kMaxGames = 7;
    static constexpr const char* kDefaultConfig = "xsell/xsell.xml";
    // The link colour when the list gives none (or not six hexadecimal digits).
    static constexpr const char* kDefaultLinkColor = "003cff";

    // Binds the Lua functions to this window.
    TXSellWindow();
    ~TXSellWindow() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TXSellWindow"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    // "config" (the list file) and "autoexpand" (centre positions in the parent's coordinates).
    void Init(TWindowStyle& style) override;

    // Fills and arranges the screen; the screen script calls it once the children exist.
    void SetupXSell();
    // 0 opens the site link, 1 to 7 that game's link, in the browser (http and https only).
    void LaunchGameLink(int index);

    str const& GetLink(int index) const;

private:
    void SetChildVisible(str const& name, bool visible);
    void CentreChild(str const& name);

    std::array<str, kMaxGames> mLinks;
    str mSiteLink;
    str mConfigPath{kDefaultConfig};
    bool mAutoExpand = false;
};

// The factory behind TXSellWindow's class id.
TWindow* TXSellWindowDynamicCreate();

// Publishes "SetupXSell" and "LaunchGameLink" on the state, bound to the window
// (xsell_window_lua.cpp).
void qnPublishXSellFunctions(lua_State* L, TXSellWindow* window);

} // namespace CV50
