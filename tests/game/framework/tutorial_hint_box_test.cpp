// The band of a tutorial hint's picture that stretches, read from the panel's style and held to
// the picture the hint shows: one line for each fault, never a second for the same edge.
#include "framework/tutorial_hint_box.h"

#include "script/script_test_support.h"
#include "ui/widgets/image.h"
#include "ui/widgets/text.h"
#include "ui/widgets/widget_scenario.h"
#include "ui/window_style.h"

#include <sstream>

namespace {

using CV50::str;

class TutorialHintBoxTest : public widgettest::WidgetScenarioTest {};

// A band outside the 16 x 16 picture is named as such; an edge its reader named (no number, or
// beyond its range) puts the band outside for that fault alone, which is not named again.
TEST_F(TutorialHintBoxTest, ABandOutsideThePictureIsNamedOnceForEachFault)
{
    const struct {
        const char* hint; // the box takes the picture over: a hint of its own for each band
        const char* band;
        const char* lines;
    } cases[] = {
        {"inside", "{ 2, 2, 12, 12 }", ""},
        {"wide", "{ 2, 2, 40, 12 }", "ERROR: The hint_stretch of wide lies outside its 16 x 16 picture.\n"},
        {"word", "{ 2, 2, 'x', 12 }", "ERROR: panel: style hint_stretch[3] is \"x\", no number; the value is refused\n"},
        {"far", "{ 2, -1e9, 12, 12 }",
         "ERROR: panel: style hint_stretch[2] is -1000000000, out of its range -100000 to 100000; -100000 is used\n"},
    };
    for (const auto& c : cases) {
        Run("Bitmap { name = '" + std::string(c.hint) +
            "', image = 'ui/red', Text { name = 'text', x = 2, y = 2, w = 12, h = 12 } }() "
            "panel = { name = 'panel', hint_stretch = " + c.band + " }");
        CV50::TWindow* hint = Find<CV50::TImage>(c.hint);
        ASSERT_NE(hint, nullptr) << c.hint;
        CV50::TText* text = CV50::TWindow::GetCast<CV50::TText>(hint->GetChildWindow(str("text"), -1));
        ASSERT_NE(text, nullptr) << c.hint;
        lua_State* L = mScript->GetState();
        lua_getglobal(L, "panel");
        CV50::TLuaTable table(L);
        CV50::TWindowStyle style(&table);
        scripttest::TDebugCapture debug;
        TTutorialHintBox box;
        box.ReadStyle(style, str("panel"));
        box.Adopt(hint, text);
        std::string errors;
        std::istringstream log(debug.Take());
        for (std::string line; std::getline(log, line);)
            if (line.rfind("ERROR: ", 0) == 0)
                errors += line + "\n";
        EXPECT_EQ(errors, c.lines) << c.hint;
    }
}

} // namespace
