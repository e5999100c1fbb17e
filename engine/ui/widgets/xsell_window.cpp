// TXSellWindow: reading the list of games, filling and hiding the slots, centring, links.
#include "ui/widgets/xsell_window.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/xml.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "ui/window_style.h"

#include <cctype>

namespace CV50 {

namespace {

// Fills a screen of advertised games from an XML list and opens their web pages. The constructor
// binds the Lua functions to the window, Init takes the list's path from the style, and SetupXSell
// then reads the list, writes the child texts, stores the links and arranges the children.
// LaunchGameLink later reads those stored links, so it depends on SetupXSell having run. Children
// are found by name, with slots numbered from 1 while the link array counts from 0.
str XSellAttribute(TiXmlElement const* element, const char* name)
{
    const char* value = element->Attribute(name);
    return str(value ? value : "");
}

// The colour goes into mark-up: only six hexadecimal digits are taken as they stand.
str XSellLinkColor(str const& color)
{
    // The length test comes first, so an absent colour, which arrives as empty text, also ends in
    // the default.
    const std::string_view text = color.view();
    if (text.size() != 6)
        return str(TXSellWindow::kDefaultLinkColor);
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return str(TXSellWindow::kDefaultLinkColor);
    return color;
}

str XSellSlot(const char* pattern, int number)
{
    return str::getFormatted(pattern, number);
}

} // namespace

TWindow* TXSellWindowDynamicCreate()
{
    return new TXSellWindow;
}

TClassId TXSellWindow::ClassId()
{
    return reinterpret_cast<TClassId>(&TXSellWindowDynamicCreate);
}

TXSellWindow::TXSellWindow()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    // Without a manager or script the window still works, but no Lua function is bound to it.
    if (TWindowScript* script = manager ? manager->GetScript() : nullptr)
        qnPublishXSellFunctions(script->GetState(), this);
}

TXSellWindow::~TXSellWindow() = default;

void TXSellWindow::Init(TWindowStyle& style)
{
    // The base class reads the name and the first layout pass, so it has to be called here.
    TWindow::Init(style);
    mConfigPath = style.GetString("config", str(kDefaultConfig));
    mAutoExpand = style.GetBool("autoexpand", false);
}

str const& TXSellWindow::GetLink(int index) const
{
    // Static, because the function returns a reference that must outlive the call; -1 and 8 both
    // end here, while 1 reads mLinks[0].
    static const str kNone;
    if (index == 0)
        return mSiteLink;
    return index >= 1 && index <= kMaxGames ? mLinks[size_t(index - 1)] : kNone;
}

void TXSellWindow::SetChildVisible(str const& name, bool visible)
{
    if (TWindow* child = GetChildWindow(name, -1))
        child->SetFlag(kWindowVisible, visible);
}

// Treats the child's top left corner as the wanted centre: a button 120 wide at x 400 moves to
// 340. Each call shifts it by half its size again, so it should run once per layout.
void TXSellWindow::CentreChild(str const& name)
{
    TWindow* child = GetChildWindow(name, -1);
    if (!child)
        return;
    TRect r = child->GetWindowRect();
    if (mAutoExpand && child->GetParent())
        child->GetParent()->ScreenToClient(&r);
    child->SetWindowPos(r.left - child->GetWindowWidth() / 2, r.top - child->GetWindowHeight() / 2);
}

void TXSellWindow::SetupXSell()
{
    int games = 0;
    TXmlDocument document;
    // A failed load and a wrong root element both lead to the error branch with games still 0,
    // which hides every slot below.
    TiXmlElement* root = document.LoadFile(mConfigPath) ? document.RootElement() : nullptr;
    if (root && std::string_view(root->Value()) == "xsell") {
        for (TiXmlElement* info = root->FirstChildElement("gameinfo"); info && games < kMaxGames;
             info = info->NextSiblingElement("gameinfo")) {
            // Counted before use, so the first entry fills "descrip1" and mLinks[0]; entries after
            // the seventh are not read.
            ++games;
            if (TText* text = GetCast<TText>(GetChildWindow(XSellSlot("descrip%d", games), -1))) {
                str label = XSellAttribute(info, "description");
                const str linkText = XSellAttribute(info, "linktext");
                if (linkText.bytes() != 0)
                    label += str(" <u><font color=\"") + XSellLinkColor(XSellAttribute(info, "color")) +
                             "\"><a id='" + XSellSlot("xsellbutton%d", games) + "'>" + linkText + "</a></font></u>";
                text->SetText(label);
            }
            // Stored even when the slot has no text window, so the link numbers keep following the
            // list.
            mLinks[size_t(games - 1)] = XSellAttribute(info, "link");
        }
        if (TiXmlElement* site = root->FirstChildElement("sitelink"))
            mSiteLink = XSellAttribute(site, "link");
        else
            SetChildVisible(str("gamesite"), false);
        if (TiXmlElement* centre = root->FirstChildElement("centertext")) {
            if (TText* text = GetCast<TText>(GetChildWindow(str("centertext1"), -1)))
                text->SetText(XSellAttribute(centre, "text1"));
            if (TText* text = GetCast<TText>(GetChildWindow(str("centertext2"), -1)))
                text->SetText(XSellAttribute(centre, "text2"));
        }
    } else {
        qnWriteDbg(str::getFormatted("ERROR: The cross-sell list %s cannot be read; its slots stay hidden", mConfigPath));
    }

    // With three games read, slots 4 to 8 are hidden; a number without a window is passed over.
    for (int n = games + 1; n <= kMaxGames + 1; ++n) {
        SetChildVisible(XSellSlot("descrip%d", n), false);
        SetChildVisible(XSellSlot("xsellbutton%d", n), false);
    }
    for (int n = 1; n <= kMaxGames; ++n)
        CentreChild(XSellSlot("xsellbutton%d", n));
    for (const char* name : {"sitelogo", "quarnellogo", "gamesite"})
        CentreChild(str(name));
}

void TXSellWindow::LaunchGameLink(int index)
{
    if (index < 0 || index > kMaxGames)
        return;
    // The platform opens only http and https addresses, and never through a shell.
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->OpenBrowser(GetLink(index));
}

} // namespace CV50
