// The object base's hit polygon and click-queue markers, and the dish visuals, over the
// headless runner: sprites are inspected in the sprite holder, no frame is drawn.
#include "framework/quality.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "kitchen_test_support.h"
#include "render/animated_sprite.h"
#include "restaurant/dish_visual.h"
#include "script/script_test_support.h"
#include "text/text_graphic.h"

#include <set>

using namespace CV50;

namespace {

// A bare object of the base, to see what the base reads.
class TPlainObject : public TLRObject {
public:
    eObjectID GetObjectID() const override { return kObjectTrashbin; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectTrashbin; }
};

// Keeps the parsed document alive for as long as the element it hands out is in use. The next
// Parse clears the document, so an element from an earlier call must not be used after it.
struct TElement {
    TiXmlDocument document;
    const TiXmlElement* Parse(const std::string& xml)
    {
        // Parse adds to what the document already holds, so without this RootElement would go on
        // returning the root of the first text.
        document.Clear();
        document.Parse(xml.c_str());
        return document.RootElement();
    }
};

std::string MarkerText(const cPointerVisual& pointer)
{
    // A pointer without a number and a number without a text both give an empty string, so the
    // searches for a digit fail cleanly instead of reading through null.
    return pointer.GetNumber() && pointer.GetNumber()->mText ? pointer.GetNumber()->mText->GetText().get_utf8() : "";
}

} // namespace

class MarkersTest : public kitchentest::KitchenTest {};

TEST_F(MarkersTest, HitPolygonMissesOutsideTheTriangleAndWhileLocked)
{
    Runner();
    TElement xml;
    TPlainObject line;
    // Five attributes: the last has no partner, so two vertices and no area.
    line.Init(xml.Parse("<level1><bbox a=\"0\" b=\"0\" c=\"40\" d=\"40\" e=\"0\"/></level1>"), nullptr);
    // The vertices are (0, 0) and (40, 40), and the point tested lies midway between them: even a
    // point on that line is no hit.
    EXPECT_FALSE(line.HitTest(TPoint(20, 20)));
    TPlainObject object;
    // The attributes are taken in pairs in the order they stand, here as the triangle (0, 0), (40,
    // 0), (0, 40).
    object.Init(xml.Parse("<level1><bbox a=\"0\" b=\"0\" c=\"40\" d=\"0\" e=\"0\" f=\"40\"/></level1>"), nullptr);
    object.SetupPos(xml.Parse("<level1 pos=\"100 100\"/>"));
    // The polygon moves with the object at (100, 100), so this point is (10, 10) in the triangle's
    // own terms, and 10 + 10 is below 40. The next one is (35, 35): within 40 by 40, but 35 + 35 =
    // 70 lies beyond the slanted side.
    EXPECT_TRUE(object.HitTest(TPoint(110, 110)));
    EXPECT_FALSE(object.HitTest(TPoint(135, 135))) << "inside the box, outside the triangle";
    // The lock switches the hit off without touching the polygon, so the same point hits again
    // once it is lifted.
    object.mLocked = true;
    EXPECT_FALSE(object.HitTest(TPoint(110, 110)));
    object.mLocked = false;
    EXPECT_TRUE(object.HitTest(TPoint(110, 110)));
}

TEST_F(MarkersTest, MarksAppearLastToFirstKeepingTheFirstNumber)
{
    Runner();
    TElement xml;
    TPlainObject object;
    object.Init(xml.Parse("<level1><checkmarks count=\"3\"><mark_1 offset=\"1 1\"/><mark_2 layer=\"1\"/>"
                          "<mark_3 layer=\"2\" offset=\"10 -4\"/></checkmarks></level1>"),
                nullptr);
    object.SetupPos(xml.Parse("<level1 pos=\"200 300\" layer=\"10\"/>"));
    const cPointerVisual& pointer = object.GetPointer();
    ASSERT_EQ(pointer.GetMarkCount(), 3u);
    // A mark's layer is added to the object's: 10 + 2 = 12.
    EXPECT_EQ(pointer.GetMark(2)->GetLayer(), 12);
    EXPECT_EQ(pointer.GetNumber()->GetLayer(), 12) << "the number follows the last mark";
    // The last mark stands at 200 + 10 = 210 and 300 - 4 = 296. The number is placed from there,
    // not from the object: its left is 3 less and its top 22 less, which gives 207 and 274.
    EXPECT_EQ(pointer.GetMark(2)->GetDrawSpec().mMatrix.m[2][0], 210);
    EXPECT_EQ(pointer.GetNumber()->mLeft, 207);
    EXPECT_EQ(pointer.GetNumber()->mTop, 274);

    const struct {
        int number;
        std::vector<bool> visible;
    } steps[] = {{2, {false, false, true}}, {3, {false, true, true}}, {4, {true, true, true}}, {5, {true, true, true}}};
    // Calls with true add up: each shows one more mark, counting down from the last, and the
    // fourth finds the three already visible and changes nothing. The number belongs to the first
    // call, so 3, 4 and 5 do not replace the 2.
    for (const auto& step : steps) {
        object.SetPointer(true, step.number);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(pointer.GetMark(i)->IsVisible(), step.visible[i]) << "after " << step.number << ", mark " << i;
        EXPECT_NE(MarkerText(pointer).find('2'), std::string::npos) << "the first call's number stays";
    }
    EXPECT_TRUE(object.IsPointed());
    // Passing false hides the marks with the number and starts the count anew, so the next call
    // shows the last mark alone and takes its own number, 5.
    object.SetPointer(false, 0);
    EXPECT_FALSE(pointer.GetNumber()->IsVisible());
    EXPECT_FALSE(pointer.GetMark(0)->IsVisible());
    object.SetPointer(true, 5);
    EXPECT_NE(MarkerText(pointer).find('5'), std::string::npos);
    EXPECT_TRUE(pointer.GetMark(2)->IsVisible());
    EXPECT_FALSE(pointer.GetMark(1)->IsVisible());
    // The queue is set anew at every click: the same number keeps the text laid out for it.
    const CV50::TTextGraphic* laidOut = pointer.GetNumber()->mText.get();
    object.SetPointer(false, 0);
    object.SetPointer(true, 5);
    // Comparing the pointers, not the wording, is what shows that hiding and showing again kept
    // the text object instead of building an equal one.
    EXPECT_EQ(pointer.GetNumber()->mText.get(), laidOut);
    EXPECT_TRUE(pointer.GetNumber()->IsVisible());
}

// The marks' count sizes the marks: a count, a mark's layer or offset beyond its range is named
// in one line and held to it, so no more marks are made than an object has room for and no layer
// sum overflows; the object's own layer and place, which it needs, beyond theirs are a fault of the
// build, named once and held.
TEST_F(MarkersTest, ACountLayerOrPositionBeyondItsRangeIsNamedOnceAndHeld)
{
    AddPicture("restaurants/pointer", 30, 24);
    Runner();
    TElement xml;
    // A row gives the object's inner XML, its place, the number of marks expected, the layer and
    // place of the last mark, and the message. The expected values are sums made after the
    // holding: layer 10 + 10000 = 10010, layer -10000 + 3 = -9997, height 300 + 100000 = 100300,
    // and for the object held to x = 0 a mark at 0 + 4 = 4.
    const struct {
        const char* object;
        const char* place;
        size_t marks;
        int lastLayer;
        TVec2 lastAt;
        const char* error;
    } cases[] = {
        {"<checkmarks count=\"2147483647\"><mark_1 layer=\"1\"/></checkmarks>", "pos=\"200 300\" layer=\"10\"", 10, 10,
         {200, 300}, "checkmarks count is 2147483647, out of its range 0 to 10; 10 is used"},
        {"<checkmarks count=\"11\"/>", "pos=\"200 300\" layer=\"10\"", 10, 10, {200, 300},
         "checkmarks count is 11, out of its range 0 to 10; 10 is used"},
        {"<checkmarks count=\"2\"><mark_1/><mark_2 layer=\"2147483647\"/></checkmarks>",
         "pos=\"200 300\" layer=\"10\"", 2, 10010, TVec2(200, 300),
         "mark_2 layer is 2147483647, out of its range -10000 to 10000; 10000 is used"},
        {"<checkmarks count=\"1\"><mark_1 layer=\"3\"/></checkmarks>", "pos=\"200 300\" layer=\"-2147483648\"", 1,
         -9997, TVec2(200, 300), "ERROR: (text): level1: layer -2147483648 is not -10000 to 10000"},
        {"<checkmarks count=\"1\"><mark_1 offset=\"12 1e30\"/></checkmarks>", "pos=\"200 300\" layer=\"10\"", 1, 10,
         TVec2(212, 100300), "mark_1 offset is 1e30, out of its range -100000 to 100000; 100000 is used"},
        {"<checkmarks count=\"1\"><mark_1 offset=\"4 5\"/></checkmarks>", "pos=\"-2147483648 300\" layer=\"10\"", 1,
         10, TVec2(4, 305), "ERROR: (text): level1: pos -2147483648 300 is not 0 to 1024 across and 0 to 768 down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        TPlainObject object;
        scripttest::TDebugCapture debug;
        object.Init(xml.Parse(std::string("<level1 control_pnt=\"1 1\"><bbox x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\" "
                                          "x3=\"9\" y3=\"9\"/>") + c.object + "</level1>"),
                    nullptr);
        object.SetupPos(xml.Parse(std::string("<level1 ") + c.place + "/>"));
        const std::string log = debug.Take();
        EXPECT_NE(log.find(c.error), std::string::npos) << log;
        // The first and the last find meet in one place when the message occurs once. The check
        // before it is needed, because a message that is absent would give npos on both sides and
        // pass.
        EXPECT_EQ(log.find(c.error), log.rfind(c.error)) << "named once: " << log;
        const cPointerVisual& pointer = object.GetPointer();
        ASSERT_EQ(pointer.GetMarkCount(), c.marks);
        // In the rows with ten marks the tenth has no element, so its slot is null and the row's
        // layer and place are not compared.
        const auto& last = pointer.GetMark(c.marks - 1);
        if (!last)
            continue; // a mark its element leaves out
        EXPECT_EQ(last->GetLayer(), c.lastLayer);
        EXPECT_EQ(last->GetDrawSpec().mMatrix.m[2][0], c.lastAt.x);
        EXPECT_EQ(last->GetDrawSpec().mMatrix.m[2][1], c.lastAt.y);
    }
}

TEST_F(MarkersTest, MissingMarkIsLeftOutQuietlyAndNoMarksShowNothing)
{
    Runner();
    TElement xml;
    TPlainObject gap;
    scripttest::TDebugCapture debug;
    // Two marks are counted but the first has no element: its slot stays, empty, so that mark_2
    // keeps index 1.
    gap.Init(xml.Parse("<level1><checkmarks count=\"2\"><mark_2/></checkmarks></level1>"), nullptr);
    const std::string log = debug.Take();
    EXPECT_EQ(log.find("mark_1"), std::string::npos) << "a mark is dressing, left out without a line: " << log;
    EXPECT_EQ(gap.GetPointer().GetMark(0), nullptr);
    // The first call shows mark_2 and the second arrives at the empty slot. That call, the layer
    // and the position must all pass over the null mark.
    gap.SetPointer(true, 1);
    gap.SetPointer(true, 1);
    gap.SetLayer(3);
    gap.SetPosition(TVec2(5, 5));
    EXPECT_TRUE(gap.GetPointer().GetMark(1)->IsVisible());

    TPlainObject none;
    none.Init(xml.Parse("<level1/>"), nullptr);
    // Without a checkmarks element there is neither a mark nor a number to show, and the call must
    // leave the shown count at 0.
    none.SetPointer(true, 1);
    EXPECT_EQ(none.GetPointer().GetShown(), 0);
    EXPECT_EQ(none.GetPointer().GetNumber(), nullptr);
}

class DishVisualTest : public kitchentest::KitchenTest {
protected:
    // Soup and potato are animations of three frames, which the eating test turns into bites. The
    // others are single pictures.
    void SetUp() override
    {
        kitchentest::KitchenTest::SetUp();
        AddPicture("restaurants/items/cutlet", 8, 8);
        AddPicture("restaurants/items/bread", 8, 8);
        AddPicture("restaurants/items/burger", 8, 8);
        AddPicture("restaurants/items/plate", 8, 8);
        AddPicture("restaurants/items/chili", 8, 8);
        AddAnimation("restaurants/items/soup", 3);
        AddAnimation("restaurants/items/potato", 3);
    }

    // Hides the fixture's own Make, which builds kitchen objects. The entries under test come
    // first, followed by a chili, a plate and a quality mark that the tests share: layers 3, -1
    // and 4, with the quality mark 20 to the right and 20 up.
    std::unique_ptr<TLRDishVisual> Make(const std::string& entries)
    {
        Runner();
        mItems.Parse("<items>" + entries +
                     "<chili texture=\"restaurants/items/chili\" layer=\"3\"/>"
                     "<plate texture=\"restaurants/items/plate\" layer=\"-1\"/>"
                     "<quality layer=\"4\" pos=\"20 -20\"/></items>");
        return std::make_unique<TLRDishVisual>(mItems.document.RootElement());
    }

    // GetShown may still list a picture that has been eaten and hidden, so visibility is asked for
    // separately.
    static std::set<TSprite*> Shown(const TLRDishVisual& dish)
    {
        std::set<TSprite*> shown;
        for (const auto& picture : dish.GetShown())
            if (picture.sprite->IsVisible())
                shown.insert(picture.sprite.get());
        return shown;
    }

    // A member, so that the XML outlives the dish a test builds from it.
    TElement mItems;
};

TEST_F(DishVisualTest, GreatestFittingCombinationWinsAndTheRestIsDrawnOnce)
{
    auto dish = Make("<item type=\"cutlet\" texture=\"restaurants/items/cutlet\" layer=\"1\"/>"
                     "<item type=\"bread_for_meat\" texture=\"restaurants/items/bread\" plate=\"1\"/>"
                     "<item type=\"potato\" texture=\"restaurants/items/potato\"/>"
                     "<override product1=\"cutlet\" texture=\"restaurants/items/cutlet\"/>"
                     "<override product1=\"cutlet\" product2=\"bread_for_meat\" product3=\"none\" "
                     "texture=\"restaurants/items/burger\"/>");
    // Counted after the dish is built and before the first Setup, so the comparison at the end
    // catches a sprite made by any of the calls between.
    const size_t sprites = TSpriteHolder::GetInstance()->GetSprites().size();

    // Both overrides fit this order, the cutlet alone and the cutlet with bread. The one covering
    // more products is drawn, and it keeps the bread's own item, with its plate, out of the
    // picture.
    dish->Setup(TLROrder(kProductCutlet, kProductBreadForMeat, kProductNone, kProductNone, kProductNone));
    ASSERT_EQ(dish->GetShown().size(), 1u) << "the two-product combination covers both";
    EXPECT_FALSE(dish->GetPlate().sprite->IsVisible());

    dish->Setup(TLROrder(kProductCutlet, kProductBreadForMeat, kProductPotato, kProductNone, kProductNone));
    EXPECT_EQ(dish->GetShown().size(), 2u) << "combination and potato, the cutlet not again";

    dish->Setup(TLROrder(kProductCutlet, kProductPotato, kProductNone, kProductNone, kProductNone));
    EXPECT_EQ(dish->GetShown().size(), 2u) << "the one-product combination and the potato";

    // Without a cutlet no override fits, so bread and potato are drawn by their items. The bread's
    // item carries plate="1", which brings the plate in.
    dish->Setup(TLROrder(kProductBreadForMeat, kProductPotato, kProductSoupClam, kProductNone, kProductNone));
    EXPECT_EQ(dish->GetShown().size(), 2u) << "a product without an item is not drawn";
    EXPECT_TRUE(dish->GetPlate().sprite->IsVisible()) << "the bread is drawn on the plate";

    dish->ForceEmptyPlate();
    EXPECT_TRUE(dish->GetShown().empty());
    EXPECT_TRUE(dish->GetPlate().sprite->IsVisible());
    EXPECT_EQ(TSpriteHolder::GetInstance()->GetSprites().size(), sprites) << "Setup makes no sprite";
}

TEST_F(DishVisualTest, MarksLayersAndPlacesFollowTheDish)
{
    auto dish = Make("<item type=\"cutlet\" texture=\"restaurants/items/cutlet\" layer=\"1\" pos=\"10 0\"/>");
    TLRDish plain;
    plain.AddToOrder(kProductCutlet);
    dish->Setup(plain);
    EXPECT_FALSE(dish->GetQualityMark()->GetCircle()->IsVisible());
    EXPECT_FALSE(dish->GetChili().sprite->IsVisible());
    // Copied from the plain dish, so the chili and the quality are the two differences that can
    // bring up the marks.
    TLRDish spiced = plain;
    spiced.mChili = true;
    spiced.mQuality = 1;
    dish->Setup(spiced);
    EXPECT_TRUE(dish->GetQualityMark()->GetCircle()->IsVisible());
    EXPECT_TRUE(dish->GetChili().sprite->IsVisible());

    // The parts keep their distance from the dish's layer: 20 + 1 for the cutlet, 20 + 3 for the
    // chili, 20 - 1 for the plate and 20 + 4 for the quality mark.
    dish->SetLayer(20);
    dish->SetScale(2.0f);
    dish->SetPosition(TVec2(100, 50));
    const TSprite& cutlet = *dish->GetShown()[0].sprite;
    EXPECT_EQ(const_cast<TSprite&>(cutlet).GetLayer(), 21);
    EXPECT_EQ(dish->GetChili().sprite->GetLayer(), 23);
    EXPECT_EQ(dish->GetPlate().sprite->GetLayer(), 19);
    EXPECT_EQ(dish->GetQualityMark()->GetCircle()->GetLayer(), 24);
    // Held by reference to the sprite's own matrix, so the checks after StartEat see the new
    // values without fetching it again.
    const TMat3& matrix = const_cast<TSprite&>(cutlet).GetDrawSpec().mMatrix;
    // 100 + 10 * 2 = 120. The quality mark arrives at the same number another way, 100 + 20 with
    // its offset left alone; scaled, it would stand at 140.
    EXPECT_FLOAT_EQ(matrix.m[2][0], 120.0f) << "its offset scales with the dish";
    EXPECT_FLOAT_EQ(matrix.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(dish->GetQualityMark()->GetCircle()->GetDrawSpec().mMatrix.m[2][0], 120.0f)
        << "the quality offset does not scale";

    // Eating puts its own scale of 0.75 in place of the 2, not on top of it, which would give 1.5.
    // The cutlet's offset follows: 100 + 10 * 0.75 = 107.5.
    dish->StartEat();
    EXPECT_FALSE(dish->GetQualityMark()->GetCircle()->IsVisible());
    EXPECT_FALSE(dish->GetChili().sprite->IsVisible());
    EXPECT_FLOAT_EQ(matrix.m[0][0], 0.75f);
    EXPECT_FLOAT_EQ(matrix.m[2][0], 107.5f) << "smaller around the same position";
}

TEST_F(DishVisualTest, TwoThreeFramePicturesAreEatenInFiveBitesHalfASecondApart)
{
    auto dish = Make("<item type=\"soup_clam\" texture=\"restaurants/items/soup\"/>"
                     "<item type=\"potato\" texture=\"restaurants/items/potato\"/>");
    dish->Setup(TLROrder(kProductSoupClam, kProductPotato, kProductNone, kProductNone, kProductNone));
    ASSERT_EQ(dish->GetEatSteps(), 6);
    dish->StartEat();
    // The step comes to 0.5 s and not to the plain 3.1 / 6, about 0.517, so the eating time is not
    // simply split over the six steps.
    dish->SetEatTime(3.1f);
    EXPECT_FLOAT_EQ(dish->GetEatStep(), 0.5f);

    // Sums up how far the pictures are eaten. A hidden one counts as 3, one more than its last
    // frame, 2, so that its vanishing registers as a bite too. The cast holds because both items
    // here are animations.
    auto progress = [&dish] {
        int frames = 0;
        for (const auto& picture : dish->GetShown()) {
            auto* animated = static_cast<TAnimatedSprite*>(picture.sprite.get());
            frames += animated->IsVisible() ? animated->GetCurrentFrame() : 3;
        }
        return frames;
    };
    std::vector<int> biteFrames;
    int last = progress();
    // The limit of 240 frames, 4 s, ends the loop if the eating never does; IsEating is checked
    // afterwards for that reason.
    for (int frame = 1; frame <= 240 && dish->IsEating(); ++frame) {
        dish->Update(TLRLevelRunner::kFrameTime);
        if (progress() != last)
            biteFrames.push_back(frame);
        last = progress();
    }
    // Thirty frames of 1/60 s take the timer just below 0, so the overshoot carried on is tiny.
    EXPECT_EQ(biteFrames, (std::vector<int>{30, 60, 90, 120, 150}));
    EXPECT_FALSE(dish->IsEating());
    EXPECT_FALSE(Shown(*dish).empty()) << "a bite never takes the last picture";
}

TEST_F(DishVisualTest, MissingPicturesAndMarksAreReportedAndDrawNothing)
{
    // Started before the capture, so that what the runner reports while starting stays out of the
    // log.
    Runner();
    scripttest::TDebugCapture debug;
    mItems.Parse("<items><item type=\"cutlet\" texture=\"restaurants/items/nowhere\"/></items>");
    TLRDishVisual dish(mItems.document.RootElement());
    TLRDishVisual withoutFile; // the fixture world has no items.xml
    const std::string log = debug.Take();
    // Named by the file that holds them: here a text of the test's.
    EXPECT_NE(log.find("ERROR: (text): item \"cutlet\": picture \"restaurants/items/nowhere\": missing or not opened\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("ERROR: (text) has no plate"), std::string::npos) << log;
    // The level's own visuals named the missing file already: once a run, however many are built.
    EXPECT_EQ(log.find("items.xml: file: "), std::string::npos) << log;
    // A product whose picture is missing still takes its place among the shown ones, as a sprite
    // with a null texture. The empty plate behaves the same way, so callers find a sprite in both
    // cases.
    dish.Setup(TLROrder(kProductCutlet, kProductNone, kProductNone, kProductNone, kProductNone));
    ASSERT_EQ(dish.GetShown().size(), 1u);
    EXPECT_EQ(dish.GetShown()[0].sprite->GetTexture(), nullptr);
    dish.ForceEmptyPlate();
    EXPECT_EQ(dish.GetPlate().sprite->GetTexture(), nullptr);
}
