// The game's content numbers over the engine's reader: colours of three or four channels, and
// the points of hit outlines and lists of places, each number within its range and named once.
#include "framework/content_number.h"
#include "fs/xml.h"
#include "script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how colours and point lists are read from the attributes of an XML element, comparing
// both the values and the exact error text. Element parses a one-tag document and returns its
// root, which lives inside the document, so each test keeps the document while it reads. The
// document's name is what opens the log lines. The debug capture starts after parsing and so
// covers the read alone.
const TiXmlElement* Element(CV50::TXmlDocument& document, const std::string& attributes)
{
    EXPECT_TRUE(document.LoadText("<dish" + attributes + "/>"));
    return document.RootElement();
}

TEST(ContentNumberTest, AColourTakesThreeOrFourChannelsEachWithinItsRange)
{
    const CV50::TColor fallback(0, 0, 0, 1);
    // Channels are written as 0 to 255 and come out as 0 to 1: 51 gives 51/255 = 0.2, and a
    // missing fourth channel gives alpha 1. A number out of range is held, so 300 gives 1 and -1
    // gives 0, whereas a list with too few numbers falls back as a whole.
    const struct {
        const char* attributes;
        CV50::TColor expected;
        const char* log;
    } cases[] = {
        {"", fallback, ""},
        {" text_color=\"255 0 0\"", CV50::TColor(1, 0, 0, 1), ""},
        {" text_color=\"255 0 0 51\"", CV50::TColor(1, 0, 0, 0.2f), ""},
        // Each channel held; the attribute named once.
        {" text_color=\"300 0 -1\"", CV50::TColor(1, 0, 0, 1),
         "ERROR: o_dish.xml: dish text_color is 300, out of its range 0 to 255; 255 is used\n"},
        {" text_color=\"\"", fallback, "ERROR: o_dish.xml: dish text_color is \"\", no number; the value is refused\n"},
        {" text_color=\"12 34\"", fallback,
         "ERROR: o_dish.xml: dish text_color is \"12 34\", 2 of its 3 numbers; the missing ones are refused\n"},
    };
    for (const auto& c : cases) {
        CV50::TXmlDocument document("o_dish.xml");
        const TiXmlElement* element = Element(document, c.attributes);
        scripttest::TDebugCapture debug;
        const CV50::TColor colour = contentNumber::Color(element, "text_color", fallback);
        EXPECT_EQ(debug.Take(), c.log) << c.attributes;
        EXPECT_FLOAT_EQ(colour.r, c.expected.r) << c.attributes;
        EXPECT_FLOAT_EQ(colour.g, c.expected.g) << c.attributes;
        EXPECT_FLOAT_EQ(colour.a, c.expected.a) << c.attributes;
    }
}

TEST(ContentNumberTest, APointListIsReadInPairsEachNumberHeldAndNamedAsWritten)
{
    CV50::TXmlDocument document("c_customers_boxes.xml");
    // Five attributes make two pairs: x3 has no y3 and is dropped without an error line.
    const TiXmlElement* box = Element(document, " x1=\"-10\" y1=\"2147483647\" x2=\"1e30\" y2=\"abc\" x3=\"4\"");
    scripttest::TDebugCapture debug;
    const std::vector<CV50::TVec2> points = contentNumber::Points(box);
    EXPECT_EQ(debug.Take(),
              "ERROR: c_customers_boxes.xml: dish y1 is 2147483647, out of its range -100000 to 100000; 100000 is used\n"
              "ERROR: c_customers_boxes.xml: dish x2 is 1e30, out of its range -100000 to 100000; 100000 is used\n"
              "ERROR: c_customers_boxes.xml: dish y2 is \"abc\", no number; the value is refused\n");
    ASSERT_EQ(points.size(), 2u) << "the odd one left over is ignored";
    EXPECT_EQ(points[0].x, -10.0f);
    EXPECT_EQ(points[0].y, 100000.0f);
    EXPECT_EQ(points[1].x, 100000.0f);
    // The refused "abc" reads as 0 and its point is kept, so the pairs after it would not shift.
    EXPECT_EQ(points[1].y, 0.0f);
    EXPECT_TRUE(contentNumber::Points(nullptr).empty());
}

} // namespace
