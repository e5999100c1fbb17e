// The pirate kitchen's stations over the built content, built as the level builds them: supply
// boxes, the bin and its penalty, the warmer, the coffee machine, the cola taps (and the heroine
// beside them as she works them) and the dish of the day; and the builders' answer to missing
// configuration.
#include "game/pirate/kitchen_build.h"
#include "game/pirate/kitchen_fixture.h"
#include "game/restaurant/sprite_boxes.h"

#include "framework/fx_particles.h"
#include "framework/sprite_text.h"
#include "framework/storage.h"
#include "framework/tutorial_frames.h"
#include "framework/utils.h"
#include "render/sprite.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "shell/user_data.h"
#include "text/text_graphic.h"

#include <gtest/gtest.h>

namespace pirate_test {
namespace {

constexpr const char* kThrow = "audio/sfx/game/tansy_throw_out.ogg";

// An object that records what it was given, as the centre cook would.
class TRecorder : public TPSGameObject {
public:
    bool SetItem(sPSItemInfo item) override
    {
        received.push_back(item.code);
        return true;
    }
    std::vector<int> received;
};

class PSKitchenObjects : public PSKitchenTest {
protected:
    TLevelData& Record() { return TUserData::GetInstance()->mCurrentRecord; }

    // Every upgrade of the kitchen owned.
    void OwnEverything()
    {
        TLevelData& r = Record();
        r.mUpgCoffee = r.mUpgYoghurt1 = r.mUpgYoghurt2 = r.mUpgDonut = r.mUpgDessert = 1;
        r.mUpgVegetProd1 = r.mUpgVegetProd2 = 1;
        r.mUpgGarnishProd1 = r.mUpgGarnishProd2 = r.mUpgGarnishProd3 = 1;
        r.mUpgMeatProd1 = r.mUpgMeatProd2 = r.mUpgMeatProd3 = 1;
        r.mUpgSouse1 = r.mUpgSouse2 = 1;
        r.mUpgHeater = 2;
        r.mUpgCola = 1;
        r.mDishDay1Type = 11100;
        r.mDishDay1Count = 3;
    }

    // Frames of the runner's step until the condition holds (at most the limit).
    template <class F>
    int FramesUntil(TPSKitchen& kitchen, F done, int limit = 2000)
    {
        int frames = 0;
        while (!done() && frames < limit) {
            kitchen.Update(kDt);
            ++frames;
        }
        return frames;
    }
};

TEST_F(PSKitchenObjects, TheKitchenIsBuiltInTheLevelsOrderFromTheOwnedUpgrades)
{
    OwnEverything();
    auto kitchen = BuildKitchen(Record());
    const std::vector<int> expected = {kPSCoffee, kPSCola, kPSCola, kPSSupply, kPSDishDay, kPSSupply, kPSSupply,
                                       kPSSupply, kPSSupply, kPSSupply, kPSSupply, kPSSupply, kPSSupply,
                                       kPSSupply, kPSSupply, kPSSupply, kPSSupply, kPSSupply, kPSHolder,
                                       kPSHolder, kPSTrash, kPSCook, kPSItemPlace, kPSTansy, kPSApprentice};
    EXPECT_EQ(kitchen->Kinds(), expected);
    EXPECT_NE(kitchen->rightCola->GetBarrelSprite(), kitchen->leftCola->GetBarrelSprite());
    EXPECT_EQ(kitchen->rightCola->GetBarrelSprite(), nullptr);

    // Nothing owned: the batter box, the bin, the cook with one place and the heroine and her apprentice.
    EXPECT_EQ(BuildKitchen(TLevelData())->Kinds(),
              (std::vector<int>{kPSSupply, kPSTrash, kPSCook, kPSItemPlace, kPSTansy, kPSApprentice}));
}

TEST_F(PSKitchenObjects, MissingConfigurationLeavesTheObjectOutWithAnError)
{
    EXPECT_EQ(TPSSupplySt::Create(CV50::str("no_such_box")), nullptr);
    EXPECT_EQ(TPSColaSt::Create(true, CV50::str("level_9")), nullptr);
    EXPECT_EQ(TPSHolderSt::Create(3), nullptr);
    EXPECT_EQ(TPSDishDaySupplySt::Create(4242), nullptr);
}

TEST_F(PSKitchenObjects, TheBinThrowsWasteFirstAndChargesLostFood)
{
    auto bin = TPSTrashSt::Create();
    ASSERT_NE(bin, nullptr);
    struct Case {
        int first, second;
        bool checkOnly;
        bool thrown;
        int keptFirst, keptSecond;
        int penalties;
        bool sound;
    };
    const Case cases[] = {
        {22, 1100, false, true, 0, 1100, 1, true},
        {3, 0, false, true, 0, 0, 0, true},
        {1100, 5, false, true, 0, 0, 2, true},
        {0, 0, false, false, 0, 0, 0, false},
        {1100, 0, true, true, 0, 0, 0, false},
        {2, 19, false, true, 0, 0, 1, true},
    };
    // A food-loss penalty of -10 a hand, from a score that has room for it.
    for (const Case& c : cases) {
        Record().mLevelScore = 100;
        TakeSounds();
        sPSItemInfo first(c.first), second(c.second);
        EXPECT_EQ(bin->AquireTansyItem(first, second, c.checkOnly), c.thrown) << c.first << "," << c.second;
        EXPECT_EQ(first.code, c.keptFirst) << c.first << "," << c.second;
        EXPECT_EQ(second.code, c.keptSecond) << c.first << "," << c.second;
        EXPECT_EQ(Record().mLevelScore, 100 - 10 * c.penalties) << c.first << "," << c.second;
        EXPECT_EQ(CountSounds(kThrow), c.sound ? 1 : 0) << c.first << "," << c.second;
    }
    // Each throw moves the lid on by a frame; after the last it plays its resting timeline again.
    auto fresh = TPSTrashSt::Create();
    const int frames = fresh->GetBinSprite()->GetNumFrames();
    for (int i = 1; i < frames; ++i) {
        fresh->SetItem(sPSItemInfo());
        EXPECT_EQ(fresh->GetBinSprite()->GetCurrentFrame(), i);
        EXPECT_FALSE(fresh->GetBinSprite()->IsPlaying(0));
    }
    fresh->SetItem(sPSItemInfo());
    EXPECT_TRUE(fresh->GetBinSprite()->IsPlaying(0));
    bin->mLocked = true;
    EXPECT_FALSE(bin->HitTest(CV50::TPoint(950, 660), CV50::TDrawSpec()));
}

TEST_F(PSKitchenObjects, ARawCentreBoxOrdersFromItsCookAndOtherBoxesLeaveTheHandsAlone)
{
    auto centre = TPSSupplySt::Create(CV50::str("raw_center_1"));
    auto fish = TPSSupplySt::Create(CV50::str("raw_right_1"));
    ASSERT_TRUE(centre && fish);
    sPSItemInfo first(1100), second;
    // Without a cook the order goes nowhere, but the box still answers.
    EXPECT_TRUE(centre->AquireTansyItem(first, second, false));
    TRecorder cook;
    centre->mLinkedObjects.push_back(&cook);
    EXPECT_TRUE(centre->AquireTansyItem(first, second, true));
    EXPECT_TRUE(cook.received.empty()) << "a check orders nothing";
    EXPECT_TRUE(centre->AquireTansyItem(first, second, false));
    // Whatever is passed, the box hands on its own item.
    EXPECT_TRUE(centre->SetItem(sPSItemInfo()));
    EXPECT_EQ(cook.received, (std::vector<int>{100000, 100000}));
    EXPECT_EQ(first.code, 1100);

    EXPECT_FALSE(fish->AquireTansyItem(first, second, false));
    EXPECT_EQ(fish->GetItem().code, 15);
    EXPECT_TRUE(fish->HitTest(CV50::TPoint(824, 410), CV50::TDrawSpec()));
    fish->mLocked = true;
    EXPECT_FALSE(fish->HitTest(CV50::TPoint(824, 410), CV50::TDrawSpec()));
}

TEST_F(PSKitchenObjects, AQueuedStationShowsItsPlaceInTheClickQueueUntilItLeavesIt)
{
    OwnEverything();
    auto kitchen = BuildKitchen(Record());
    for (const auto& object : kitchen->objects) {
        // The heroine and her apprentice are never queued.
        if (object->GetObjectID() == kPSTansy || object->GetObjectID() == kPSApprentice)
            continue;
        const cPointerVisual& marker = object->GetPointer();
        ASSERT_EQ(marker.GetMarkCount(), 3u) << "kind " << object->GetObjectID();
        object->SetPointer(true, 2);
        object->SetPointer(true, 2);
        EXPECT_EQ(marker.GetShown(), 2) << "kind " << object->GetObjectID();
        EXPECT_TRUE(marker.GetNumber()->IsVisible());
        object->SetPointer(false, 0);
        EXPECT_EQ(marker.GetShown(), 0);
        EXPECT_FALSE(object->IsPointerShown());
    }
}

TEST_F(PSKitchenObjects, TheWarmerTakesTheFirstParkableHandAndIsHitAtItsTable)
{
    struct Case {
        int first, second;
        bool taken;
        int parked;
    };
    const Case cases[] = {
        {1100100, 11100, true, 1100100}, // the first hand's dish
        {3, 12, true, 12},               // a dirty plate is passed over
        {2000000, 5, true, 5},           // so is a bare sauce
        {1000, 0, true, 1000},
        {0, 2, false, 0},
    };
    for (const Case& c : cases) {
        auto holder = TPSHolderSt::Create(1);
        ASSERT_NE(holder, nullptr);
        sPSItemInfo first(c.first), second(c.second);
        // A check on copies of the hands parks nothing.
        sPSItemInfo firstCopy = first, secondCopy = second;
        EXPECT_EQ(holder->AquireTansyItem(firstCopy, secondCopy, true), c.taken);
        EXPECT_EQ(holder->GetItem().code, 0);
        EXPECT_EQ(holder->AquireTansyItem(first, second, false), c.taken) << c.first << "," << c.second;
        EXPECT_EQ(holder->GetItem().code, c.parked);
        EXPECT_EQ(holder->GetDisplay().GetItem().code, c.parked == 1000 ? 1100 : c.parked);
        if (c.taken) {
            EXPECT_EQ(first.code + second.code, c.first + c.second - c.parked);
        }
        // Occupied: nothing more is taken.
        sPSItemInfo more(9), none;
        EXPECT_EQ(holder->AquireTansyItem(more, none, false), !c.taken);
    }
    auto holder = TPSHolderSt::Create(1);
    // Its table stands at (470, 520); the warmer's picture 10 pixels lower.
    EXPECT_TRUE(holder->HitTest(CV50::TPoint(470, 475), CV50::TDrawSpec()));
    EXPECT_FALSE(holder->HitTest(CV50::TPoint(470, 575), CV50::TDrawSpec()));

    holder->SetItem(sPSItemInfo(1100100));
    std::list<int> wanted{100000, 1000000, 100000, 1000};
    holder->FilterApprenticeList(wanted);
    EXPECT_EQ(wanted, (std::list<int>{100000, 1000}));
    // A parked bare component stands for itself.
    holder->SetItem(sPSItemInfo(20000));
    wanted = {10000, 20000};
    holder->FilterApprenticeList(wanted);
    EXPECT_EQ(wanted, (std::list<int>{10000}));
}

TEST_F(PSKitchenObjects, CoffeeIsReadyItsBrewingTimeAfterTheStartAndAfterEachTake)
{
    auto coffee = TPSCoffeeSt::Create();
    ASSERT_NE(coffee, nullptr);
    TPSKitchen kitchen;
    kitchen.objects.push_back(std::move(coffee));
    TPSCoffeeSt& machine = static_cast<TPSCoffeeSt&>(*kitchen.objects.back());
    // "fill_time" is 8 s: 480 frames of 1/60 s (one more for the float sum's rounding).
    const int frames = FramesUntil(kitchen, [&] { return machine.GetState() == TPSCoffeeSt::kReady; });
    EXPECT_GE(frames, 479);
    EXPECT_LE(frames, 481);
    EXPECT_EQ(machine.GetItem().code, 7);
    TakeSounds();
    machine.SetItem(sPSItemInfo());
    EXPECT_EQ(machine.GetItem().code, 0);
    EXPECT_EQ(CountSounds("audio/sfx/game/work_coffee.ogg"), 1);
    // A take while brewing changes nothing.
    machine.SetItem(sPSItemInfo());
    EXPECT_EQ(CountSounds("audio/sfx/game/work_coffee.ogg"), 1);
    const int again = FramesUntil(kitchen, [&] { return machine.GetState() == TPSCoffeeSt::kReady; });
    EXPECT_GE(again, 479);
    EXPECT_LE(again, 481);
}

TEST_F(PSKitchenObjects, ATapFillsInItsWorkTimeWithSparksAndEndsWithSixSnowflakes)
{
    TPSKitchen kitchen;
    kitchen.objects.push_back(TPSColaSt::Create(true, CV50::str("level_1")));
    kitchen.objects.push_back(TPSColaSt::Create(false, CV50::str("level_2_right")));
    TPSColaSt& tap = static_cast<TPSColaSt&>(*kitchen.objects[0]);
    TPSColaSt& right = static_cast<TPSColaSt&>(*kitchen.objects[1]);
    const int flowLayer = tap.GetFlowSprite()->GetLayer();
    tap.SetLayer(10);
    EXPECT_EQ(tap.GetFlowSprite()->GetLayer(), flowLayer) << "the stream keeps its own layer";

    sPSItemInfo first, second;
    EXPECT_TRUE(tap.IsAIReady());
    EXPECT_TRUE(tap.AquireTansyItem(first, second, false));
    EXPECT_EQ(tap.GetState(), TPSColaSt::kFilling);
    EXPECT_EQ(CountSounds("audio/sfx/game/work_cola.ogg"), 1);
    EXPECT_FALSE(tap.SetItem(sPSItemInfo())) << "a filling tap refuses";
    kitchen.Update(kDt);
    EXPECT_EQ(TStorage<TFHFXColoredParticle>::Live().size(), 1u) << "the first spark on the first update";

    // level_1's "work_time" is 6 s.
    const int frames = FramesUntil(kitchen, [&] { return tap.GetState() == TPSColaSt::kReady; }) + 1;
    EXPECT_GE(frames, 359);
    EXPECT_LE(frames, 361);
    EXPECT_EQ(TStorage<TFHFXSnowflake>::Live().size(), 6u);
    EXPECT_EQ(tap.GetItem().code, 5);
    EXPECT_FALSE(tap.AquireTansyItem(first, second, false)) << "a ready tap waits for its cola to be taken";
    EXPECT_EQ(tap.GetState(), TPSColaSt::kReady);

    // Busy taps, filling or ready, each stand for one cola and one cola with ice.
    right.SetItem(sPSItemInfo());
    std::list<int> wanted{5, 6, 5, 6, 5};
    tap.FilterApprenticeList(wanted);
    right.FilterApprenticeList(wanted);
    EXPECT_EQ(wanted, (std::list<int>{5}));

    // A right tap has no barrel and highlights alone.
    right.HighLight(true);
    EXPECT_TRUE(right.IsHighLighted());
    EXPECT_TRUE(tap.SetItem(sPSItemInfo()));
    EXPECT_EQ(tap.GetState(), TPSColaSt::kEmpty);
    EXPECT_FALSE(tap.GetFlowSprite()->IsVisible());
}

// Working a tap, the heroine stands beside the cola station: her picture, where the walk leaves
// her at each tap's cell, lies on none of the barrel, taps and streams drawn under her, and on no
// point the cola lesson's arrows show the player (the tap, the glass at it, the ice), for the
// single tap and for both pairs, every tap filling.
TEST_F(PSKitchenObjects, TheHeroineWorksEachColaTapBesideItLeavingTheStationAndTheLessonsArrowsInSight)
{
    const TiXmlElement* lesson = TTutorial::Element(CV50::str("cola"));
    ASSERT_NE(lesson, nullptr);
    std::vector<CV50::TPoint> tips;
    for (const TiXmlElement* frame = lesson->FirstChildElement(); frame; frame = frame->NextSiblingElement())
        for (const TiXmlElement* arrow = frame->FirstChildElement(); arrow; arrow = arrow->NextSiblingElement()) {
            double x = 0, y = 0;
            arrow->Attribute("end_x", &x);
            arrow->Attribute("end_y", &y);
            tips.emplace_back(int(x), int(y));
        }
    ASSERT_FALSE(tips.empty());
    const auto meet = [](const walkerscreen::Box& a, const walkerscreen::Box& b) {
        return !a.Empty() && !b.Empty() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
               b.top <= a.bottom;
    };
    spriteboxes::TSpriteBoxes boxes;
    for (const int cola : {0, 1, 2}) {
        TLevelData& r = Record();
        r.mUpgYoghurt1 = r.mUpgYoghurt2 = 1;
        r.mUpgCola = cola;
        auto kitchen = BuildKitchen(r);
        ASSERT_NE(kitchen->leftCola, nullptr);
        std::vector<TPSColaSt*> taps{kitchen->leftCola};
        if (kitchen->rightCola)
            taps.push_back(kitchen->rightCola);
        ASSERT_EQ(taps.size(), cola ? 2u : 1u);
        std::vector<std::pair<std::string, CV50::TSprite*>> station;
        for (TPSColaSt* tap : taps) {
            tap->SetState(TPSColaSt::kFilling);
            const std::string side = tap == kitchen->leftCola ? "left " : "right ";
            station.emplace_back(side + "tap", tap->GetTapSprite().get());
            station.emplace_back(side + "stream", tap->GetFlowSprite().get());
            if (tap->GetBarrelSprite())
                station.emplace_back("barrel", tap->GetBarrelSprite().get());
        }
        for (TPSColaSt* tap : taps) {
            SCOPED_TRACE("upgrade " + std::to_string(cola) + ", " + (tap == kitchen->leftCola ? "left" : "right") + " tap");
            kitchen->tansy->SetPosition(CalcNetToScreen(tap->GetControlPoint()));
            CV50::TAnimatedSprite& body = *kitchen->tansy->GetBody();
            const walkerscreen::Box her = boxes.Of(body);
            ASSERT_FALSE(her.Empty());
            for (const auto& [name, sprite] : station)
                if (sprite->GetLayer() < body.GetLayer()) {
                    EXPECT_FALSE(meet(her, boxes.Of(*sprite))) << "she stands over the " << name;
                }
            for (const CV50::TPoint& tip : tips)
                EXPECT_FALSE(tip.x >= her.left && tip.x <= her.right && tip.y >= her.top && tip.y <= her.bottom)
                    << "she covers the arrow's point (" << tip.x << ", " << tip.y << ")";
        }
    }
}

TEST_F(PSKitchenObjects, TheDishOfTheDayCountsDownThenHides)
{
    Record().mDishDay1Type = 11100;
    auto counter = TPSDishDaySupplySt::Create(11100);
    ASSERT_NE(counter, nullptr);
    counter->SetItemQuantity(3);
    EXPECT_EQ(counter->GetItem().code, 11100);
    auto text = [&] { return std::string(counter->GetText()->mText->GetText().get_utf8()); };
    EXPECT_NE(text().find("x3"), std::string::npos) << text();
    // Clicks land where the interior puts the counter.
    EXPECT_TRUE(counter->HitTest(CV50::TPoint(870, 545), CV50::TDrawSpec()));
    for (const char* left : {"x2", "x1"}) {
        counter->SetItem(sPSItemInfo());
        EXPECT_NE(text().find(left), std::string::npos) << text();
    }
    counter->SetItem(sPSItemInfo());
    EXPECT_EQ(counter->GetItemQuantity(), 0);
    EXPECT_FALSE(counter->GetPlateSprite()->IsVisible());
    EXPECT_EQ(counter->GetItem().code, 0);
    EXPECT_FALSE(counter->HitTest(CV50::TPoint(870, 545), CV50::TDrawSpec()));
    counter->SetItem(sPSItemInfo());
    EXPECT_EQ(counter->GetItemQuantity(), 0);

    counter->HighLight(true);
    counter->Update(0.25f);
    EXPECT_TRUE(counter->IsHighLighted());
}

} // namespace
} // namespace pirate_test
