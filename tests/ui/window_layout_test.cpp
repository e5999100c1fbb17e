// Layout from styles: pixel, centre-relative and far-edge-relative positions and sizes, the
// alignment bits and the two passes, in a 1024 x 768 parent.
#include "script/lua_value.h"
#include "ui/window.h"
#include "ui/window_style.h"

#include "script/script_test_support.h"

#include <memory>

using namespace CV50;
using scripttest::ScriptTest;

namespace {

class WindowLayoutTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        mParent.SetWindowSize(1024, 768);
    }
    // A style over the Lua table constructor text; alive until the next call.
    TWindowStyle& Style(const std::string& table)
    {
        Run(("layoutStyle = " + table).c_str());
        mScript->DoLuaString("return layoutStyle", -1, 1);
        // The chunk above returns the table on the Lua stack, where TLuaTable picks it up. The
        // style is built from a raw pointer to mTable, so the table is replaced first and the
        // style rebuilt right after it.
        mTable = std::make_unique<TLuaTable>(L());
        mStyle = std::make_unique<TWindowStyle>(mTable.get());
        return *mStyle;
    }
    TWindow* NewChild()
    {
        auto* w = new TWindow;
        mParent.AdoptChild(w);
        return w;
    }

    TWindow mParent;
    std::unique_ptr<TLuaTable> mTable;
    std::unique_ptr<TWindowStyle> mStyle;
};

TEST_F(WindowLayoutTest, ResolvesPositionsAndSizesAgainstTheParent)
{
    struct Case {
        const char* style;
        TRect expected;
    };
    // 80000 stands for the parent's centre and 160000 for its far edge, with offsets added.
    // Centred, w = 200 gives 512 - 100 = 412. With x = 160000 - 10 and align = 2 the right edge is
    // 1024 - 10 = 1014, so left is 914. A negative width extends to the left of x.
    const Case cases[] = {
        {"{ x = 80000, w = 200, h = 10 }", {412, 0, 612, 10}},
        {"{ x = 80010, w = 200, h = 10 }", {422, 0, 622, 10}},
        {"{ x = 160000 - 10, w = 100, h = 10, align = 2 }", {914, 0, 1014, 10}},
        {"{ x = 150, w = 100, h = 10, align = 1 }", {100, 0, 200, 10}},
        {"{ x = 10, w = 160000 - 20, h = 10 }", {10, 0, 1004, 10}},
        {"{ x = 300, w = -100, h = 10 }", {200, 0, 300, 10}},
        {"{ x = 80000, w = 160000 - 100, h = 10 }", {50, 0, 974, 10}},
        {"{ x = 160000 - 100, w = 160000 - 10, h = 10 }", {924, 0, 1014, 10}},
        {"{ x = 5, y = 160000 - 50, w = 10, h = 40, align = 8 }", {5, 678, 15, 718}},
        {"{ x = 5, y = 80000, w = 10, h = 100, align = 4 }", {5, 334, 15, 434}},
    };
    for (Case const& c : cases) {
        // Each case needs a fresh child, because values already on a window win over the style.
        TWindow* w = NewChild();
        w->SizeAndPositionFromStyle(Style(c.style), false);
        EXPECT_EQ(w->GetRect(), c.expected) << c.style;
    }
}

TEST_F(WindowLayoutTest, SecondPassResolvesWhatTheFirstCouldNot)
{
    TWindow* w = NewChild();
    // The style gives no width, so only the absolute y can be applied in the first pass.
    TWindowStyle& style = Style("{ name = 'panel', x = 80000, y = 20 }");
    w->AddFlags(TWindow::kWindowNeedsInit | TWindow::kWindowNeedsPostInit);
    w->Init(style);
    EXPECT_EQ(w->GetName(), str("panel"));
    EXPECT_EQ(w->GetRect().left, 0) << "no width yet: the centring waits";
    EXPECT_EQ(w->GetRect().top, 20);

    w->SetWindowSize(200, 10); // as its children would make it
    w->PostChildrenInit(style);
    // With the width known, the centring gives 512 - 200 / 2 = 412.
    EXPECT_EQ(w->GetRect().left, 412);
    EXPECT_EQ(w->GetFlags() & (TWindow::kWindowNeedsInit | TWindow::kWindowNeedsPostInit), 0u);
}

TEST_F(WindowLayoutTest, ValuesAlreadyOnTheWindowWin)
{
    TWindow* w = NewChild();
    // A non-zero position and width are kept: the style alone would give 412 to 612, but the
    // result stays 410 to 410 + 30.
    w->SetWindowPos(410, 0);
    w->SetWindowSize(30, 10);
    w->SizeAndPositionFromStyle(Style("{ x = 80000, w = 200 }"), true);
    EXPECT_EQ(w->GetRect(), TRect(410, 0, 440, 10));
}

TEST_F(WindowLayoutTest, ParentsWithoutSizeAndWindowsWithoutParent)
{
    // A parent that is not laid out yet: relative values wait, absolute ones apply.
    TWindow* holder = NewChild();
    auto* w = new TWindow;
    holder->AdoptChild(w);
    w->SizeAndPositionFromStyle(Style("{ x = 80000, y = 7, w = 50, h = 5 }"), true);
    // The absolute y and h apply, 7 + 5 = 12. The relative x holds back the width too, so left and
    // right are both 0 although w is 50.
    EXPECT_EQ(w->GetRect(), TRect(0, 7, 0, 12));

    // Without a parent: the alignment shift applies, relative values stay as written.
    TWindow loose;
    loose.SizeAndPositionFromStyle(Style("{ x = 100, y = 80000, w = 40, h = 10, align = 1 }"), true);
    // Align 1 moves the window left by half its width, 100 - 40 / 2 = 80, while y = 80000 is taken
    // as a plain coordinate.
    EXPECT_EQ(loose.GetRect(), TRect(80, 80000, 120, 80010));
}

} // namespace
