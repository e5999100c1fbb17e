// The flying and particle effects in the assembled engine with the game's resource manager,
// utilities and sprite holder: frames of 1/60 s on test clocks, every registry updated and
// cleared in the restaurant levels' order.
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/fx_particles.h"
#include "framework/moution.h"
#include "framework/quality.h"

#include "app/bootstrapper.h"
#include "core/clock.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "framework/utils.h"
#include "platform/display.h"
#include "platform/platform_test_support.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "support/held_process_clock.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <fstream>
#include <optional>
#include <vector>

using namespace CV50;

namespace {

// Runs flying images, plates, texts, particles and quality marks frame by frame and checks where
// they are, how they are drawn and when they go. The tests create effects with new and leave their
// removal to the TStorage registry of each type. Frame brings the process clock and the timers'
// clocks to the same millisecond, ticks the timers and then runs the registries in a fixed order.
// The landing callback gets just the integer given at creation, so its calls are recorded in
// globals.
int gCallbacks = 0;
// No test passes -1 as an argument, so this value means that no callback has come.
int gLastArgument = -1;
void CountCallback(int argument)
{
    ++gCallbacks;
    gLastArgument = argument;
}

// Updates every effect of the type before taking any out: one that finishes in Update waits in
// Pending until Remove, so its end does not disturb the walk over the others.
template <class T>
void RunRegistry()
{
    TStorage<T>::ForEach(&T::Update);
    TStorage<T>::Remove();
}

// The comma fold empties the registries one after another, in the order of the template arguments.
template <class... T>
void DestroyAll()
{
    (TStorage<T>::DestroyAll(), ...);
}

// The first matrix entry equals the horizontal scale only while the sprite is not rotated. It
// keeps its sign, so a flipped sprite gives -1.
float Scale(CV50::TSprite& sprite)
{
    return sprite.GetDrawSpec().mMatrix.m[0][0];
}

} // namespace

class EffectsTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        // A point's position is its time followed by its value. This file has no scale or alpha
        // curve, which makes it the one for testing defaults.
        Curves("config/curves/plain.xml", "<Curve1 name=\"t\" point_count=\"2\"><Point1 position=\"0 0\"/>"
                                          "<Point2 position=\"1 1\"/></Curve1>");
        Curves("config/curves/scale_zero.xml", "<Curve1 name=\"scale\" point_count=\"2\"><Point1 position=\"0 0\"/>"
                                               "<Point2 position=\"1 0\"/></Curve1>");
        Curves("config/curves/scale_two.xml", "<Curve1 name=\"scale\" point_count=\"2\"><Point1 position=\"0 2\"/>"
                                              "<Point2 position=\"1 2\"/></Curve1>");
        Curves("config/curves/fx_noise.xml", "<Curve1 name=\"off_x\" point_count=\"2\"><Point1 position=\"0 10\"/>"
                                             "<Point2 position=\"1 10\"/></Curve1>"
                                             "<Curve2 name=\"scale\" point_count=\"2\"><Point1 position=\"0 1\"/>"
                                             "<Point2 position=\"1 1\"/></Curve2>");
        // The x stays at 500 throughout, so whatever a note's position differs by is its own
        // drift.
        Curves("config/curves/fx_note.xml", "<Curve1 name=\"posX\" point_count=\"2\"><Point1 position=\"0 500\"/>"
                                            "<Point2 position=\"2 500\"/></Curve1>");
        // The timers start their clocks: held at the frames' time, a clock set and then read
        // gains none of the real milliseconds a busy machine spends in between.
        mHeldClock.emplace();
        TDisplay::GetInstance();
        mBoot.AssembleServices();
        TResourceManager::Create();
        // Keeps a share of each clock the utilities ask for, so that Frame can set the time on all
        // of them.
        TUtils::Create([this] {
            mClocks.push_back(TClock::Create());
            return mClocks.back();
        });
        TSpriteHolder::Create();
        // These globals outlive the fixture and would carry the previous test's counts over.
        gCallbacks = 0;
        gLastArgument = -1;
    }

    void TearDown() override
    {
        // The registries are static, so effects left by one test would show up in the next. They
        // go first, while the sprite holder, utilities and resource manager still exist.
        DestroyAll<TFHFlyText, TFHFXNote, TFHFXHippieHeart, TFHFXNoise, TFHFXSnowflake, TFHFXColoredParticle,
                   TFHFXParticle, cFxMoution, cFxFlyImage, cFxFlyPlate, cFxQuality>();
        TSpriteHolder::Delete();
        TUtils::Delete();
        TResourceManager::Delete();
        mBoot.DestroyServices();
        mHeldClock.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    // Wraps the given curve elements in a file whose count attribute matches their number.
    void Curves(const std::string& name, const std::string& curves)
    {
        const std::filesystem::path path = mRoot / "resources/assets" / name;
        std::filesystem::create_directories(path.parent_path());
        size_t count = 0;
        // Closing tags have a slash after the bracket and do not match, so the two curves of
        // fx_noise.xml give 2.
        for (size_t at = curves.find("<Curve"); at != std::string::npos; at = curves.find("<Curve", at + 1))
            ++count;
        std::ofstream(path) << "<Curves folder_count=\"0\" count=\"" << count << "\">" << curves << "</Curves>";
    }

    // One frame at 60 Hz: the clocks move on, the timers tick, every registry runs.
    void Frame()
    {
        ++mFrames;
        // Worked out from the frame number instead of adding a rounded step, so rounding errors do
        // not build up: frames 1, 2 and 3 fall at 17, 33 and 50 ms.
        const unsigned ms = unsigned(std::lround(mFrames * 1000.0 / 60.0));
        // Moved before the clocks are set; moved afterwards, it would add the frame's step to them
        // a second time.
        mHeldClock->At(ms);
        for (const auto& clock : mClocks)
            clock->SetTime(ms);
        TUtils::GetInstance()->UpdateTimers();
        RunRegistry<TFHFlyText>();
        RunRegistry<TFHFXNote>();
        RunRegistry<TFHFXHippieHeart>();
        RunRegistry<TFHFXNoise>();
        RunRegistry<TFHFXSnowflake>();
        RunRegistry<TFHFXColoredParticle>();
        RunRegistry<TFHFXParticle>();
        // Runs before the flying images, so a trail piece that an image leaves in this frame gets
        // its first update in the next.
        RunRegistry<cFxMoution>();
        RunRegistry<cFxFlyImage>();
        RunRegistry<cFxFlyPlate>();
        RunRegistry<cFxQuality>();
    }

    // Frames until the registry of T is empty (at most a bound).
    template <class T>
    int FramesUntilGone()
    {
        int frames = 0;
        // The bound stops an effect that never ends from hanging the test. The result is then
        // 1000, far above what the callers accept, the longest being about 96 frames.
        while (!TStorage<T>::Live().empty() && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }

    std::optional<testsupport::HeldProcessClock> mHeldClock;
    TBootstrapper mBoot;
    std::vector<std::shared_ptr<TClock>> mClocks;
    // Never reset within a test, so the clocks only move forward.
    long mFrames = 0;
};

TEST_F(EffectsTest, AFlyingImageCallsItsCreatorBackOnce)
{
    // Destroyed before its delay has passed: called back all the same, never shown.
    auto* waiting = new cFxFlyImage(str("ui/star"), TVec2(0, 0), TVec2(100, 0), str(), str(), &CountCallback, 7, 1.0f);
    Frame();
    EXPECT_FALSE(waiting->IsStarted());
    EXPECT_EQ(waiting->GetSprite()->GetDrawSpec().mAlpha, 0.0f);
    TStorage<cFxFlyImage>::DestroyAll();
    EXPECT_EQ(gCallbacks, 1);
    EXPECT_EQ(gLastArgument, 7);

    // 100 pixels at 600 pixels a second: landed and removed within 10 frames, called back once.
    new cFxFlyImage(str("ui/star"), TVec2(0, 0), TVec2(100, 0), str(), str(), &CountCallback, 8, 0.0f);
    // A frame of 1/60 s covers 10 of the 600 pixels a second, hence 10 frames for 100 pixels.
    EXPECT_NEAR(FramesUntilGone<cFxFlyImage>(), 10, 1);
    EXPECT_EQ(gCallbacks, 2);
    EXPECT_EQ(gLastArgument, 8);
    // It left a trail that fades out on its own.
    EXPECT_FALSE(TStorage<cFxMoution>::Live().empty());
    EXPECT_LE(FramesUntilGone<cFxMoution>(), 6);
    EXPECT_EQ(gCallbacks, 2);
}

// Start and end coincide, so a direction or duration divided by the distance would not be finite.
// The matrix checks below would catch that.
TEST_F(EffectsTest, AFlightWithoutLengthLandsAtItsEnd)
{
    auto* image = new cFxFlyImage(str("ui/star"), TVec2(40, 50), TVec2(40, 50), str(), str(), &CountCallback, 1, 0.0f);
    auto* plate = new cFxFlyPlate(str("ui/plate"), TVec2(40, 50), TVec2(40, 50), str(), str(), &CountCallback, 2, 0.0f);
    // Updates without Remove, which Frame would also run, so that the landed effects can still be
    // inspected. Their pointers are not used after the Remove calls below.
    TStorage<cFxFlyImage>::ForEach(&cFxFlyImage::Update);
    TStorage<cFxFlyPlate>::ForEach(&cFxFlyPlate::Update);
    for (cFxFlight* flight : {static_cast<cFxFlight*>(image), static_cast<cFxFlight*>(plate)}) {
        EXPECT_EQ(flight->GetPosition().x, 40.0f);
        EXPECT_EQ(flight->GetPosition().y, 50.0f);
        const TMat3& matrix = flight->GetSprite()->GetDrawSpec().mMatrix;
        EXPECT_TRUE(std::isfinite(matrix.m[2][0]) && std::isfinite(matrix.m[2][1]));
        EXPECT_EQ(flight->GetSprite()->GetDrawSpec().mAlpha, 0.0f);
    }
    EXPECT_EQ(TStorage<cFxFlyImage>::Pending().size(), 1u);
    EXPECT_EQ(TStorage<cFxFlyPlate>::Pending().size(), 1u);
    TStorage<cFxFlyImage>::Remove();
    TStorage<cFxFlyPlate>::Remove();
    EXPECT_EQ(gCallbacks, 2);
}

TEST_F(EffectsTest, PlatesSlowAsTheyRiseAndSpeedUpAsTheyFall)
{
    struct Case {
        float distance;
        float seconds;
    };
    // The longer flight is the quicker one: 100 pixels take 1.6 s, or 96 frames, while 800 take
    // 0.73 s, or about 44. The tolerance of 0.05 s is 3 frames.
    for (const Case c : {Case{100, 1.6f}, Case{800, 0.73f}}) {
        SCOPED_TRACE(c.distance);
        new cFxFlyPlate(str("ui/plate"), TVec2(100, 600), TVec2(100 + c.distance, 600), str(), str(), nullptr, 0, 0.0f);
        EXPECT_NEAR(FramesUntilGone<cFxFlyPlate>() / 60.0f, c.seconds, 0.05f);
    }
}

TEST_F(EffectsTest, EveryEffectFreezesWhileTheGameIsPaused)
{
    auto* image = new cFxFlyImage(str("ui/star"), TVec2(0, 0), TVec2(300, 0), str(), str(), nullptr, 0, 0.0f);
    auto* plate = new cFxFlyPlate(str("ui/plate"), TVec2(0, 600), TVec2(300, 600), str(), str(), nullptr, 0, 0.0f);
    auto* trail = new cFxMoution(str("ui/star"), TVec2(10, 10), 0.0f, 1.0f, 1.0f, str("effect"), 1.0f);
    auto* particle = new TFHFXParticle(TVec2(10, 10), str("ui/star"), str("config/curves/plain.xml"));
    Frame();
    TUtils::GetInstance()->SetGamePause(true);
    Frame();
    // Read after one paused frame, so that only movement during the pause itself can make a
    // difference.
    const TVec2 imageAt = image->GetPosition(), plateAt = plate->GetPosition();
    const float trailAlpha = trail->GetSprite()->GetDrawSpec().mAlpha;
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(image->GetPosition().x, imageAt.x);
    EXPECT_EQ(plate->GetPosition().x, plateAt.x);
    EXPECT_EQ(trail->GetSprite()->GetDrawSpec().mAlpha, trailAlpha);
    // The 120 frames are 2 s, longer than the particle's curve, so without the pause it would be
    // gone. Searching for the pointer does not touch the particle itself.
    EXPECT_EQ(std::count(TStorage<TFHFXParticle>::Live().begin(), TStorage<TFHFXParticle>::Live().end(), particle), 1);
    TUtils::GetInstance()->SetGamePause(false);
    Frame();
    Frame();
    EXPECT_GT(image->GetPosition().x, imageAt.x);
}

TEST_F(EffectsTest, MissingCurvesFallBackToEachParticlesDefaults)
{
    auto* plain = new TFHFXParticle(TVec2(10, 20), str("ui/star"), str("config/curves/plain.xml"));
    auto* zero = new TFHFXParticle(TVec2(10, 20), str("ui/star"), str("config/curves/scale_zero.xml"));
    auto* two = new TFHFXParticle(TVec2(10, 20), str("ui/star"), str("config/curves/scale_two.xml"));
    auto* coloured = new TFHFXColoredParticle(TVec2(10, 20), str("ui/star"), str("config/curves/plain.xml"),
                                              TColor(1, 0, 0, 1), 7);
    // The first flag chooses the side, true being the right, and the second makes it a heart.
    auto* heart = new TFHFXNoise(TVec2(10, 20), false, true, 0.0f, 0.0f);
    auto* noise = new TFHFXNoise(TVec2(10, 20), false, false, 0.0f, 0.0f);
    auto* right = new TFHFXNoise(TVec2(10, 20), true, true, 0.0f, 0.0f);
    Frame();
    struct Case {
        const char* name;
        TFHFXEffect* effect;
        float scale;
        float alpha;
    };
    // A scale of 0 is replaced by 1, while 2 is kept. Without an alpha curve the plain particle is
    // opaque, but the coloured one and the noises are invisible. The noises' scale curve is 1,
    // which the left side turns into -1 on both axes.
    for (const Case c : {Case{"no scale curves", plain, 1.0f, 1.0f}, Case{"scale 0", zero, 1.0f, 1.0f},
                         Case{"scale 2", two, 2.0f, 1.0f}, Case{"coloured, no alpha", coloured, 1.0f, 0.0f},
                         Case{"left heart", heart, -1.0f, 0.0f}, Case{"left noise", noise, -1.0f, 0.0f},
                         Case{"right heart", right, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Scale(*c.effect->GetSprite()), c.scale);
        EXPECT_FLOAT_EQ(c.effect->GetSprite()->GetDrawSpec().mMatrix.m[1][1], c.scale);
        EXPECT_FLOAT_EQ(c.effect->GetSprite()->GetDrawSpec().mAlpha, c.alpha);
    }
    // The coloured particle is tinted and additive at the creator's layer.
    EXPECT_EQ(coloured->GetSprite()->GetDrawSpec().mBlendMode, kBlendAdditiveAlpha);
    EXPECT_EQ(coloured->GetSprite()->GetLayer(), 7);
    EXPECT_FLOAT_EQ(coloured->GetSprite()->GetDrawSpec().mColor.g, 0.0f);
    // Only the heart on the left is mirrored; the left side runs the offsets the other way.
    EXPECT_TRUE(heart->GetSprite()->GetDrawSpec().mFlags & kDrawMirrorY);
    EXPECT_FALSE(noise->GetSprite()->GetDrawSpec().mFlags & kDrawMirrorY);
    EXPECT_FALSE(right->GetSprite()->GetDrawSpec().mFlags & kDrawMirrorY);
    // The off_x curve is 10 throughout: the left heart lands at 10 - 10 = 0 and the right one at
    // 10 + 10 = 20.
    EXPECT_FLOAT_EQ(heart->GetSprite()->GetDrawSpec().mMatrix.m[2][0], 0.0f);
    EXPECT_FLOAT_EQ(right->GetSprite()->GetDrawSpec().mMatrix.m[2][0], 20.0f);
}

TEST_F(EffectsTest, NotesDriftAtMostFortyPixelsASecondToEitherSide)
{
    std::vector<TFHFXNote*> notes;
    for (int i = 0; i < 200; ++i)
        notes.push_back(new TFHFXNote);
    // Sixty frames are exactly 1000 ms, so the offset in pixels equals the drift per second. The
    // posX curve runs to 2, which keeps the notes alive for the checks.
    for (int i = 0; i < 60; ++i)
        Frame();
    int left = 0;
    for (TFHFXNote* note : notes) {
        EXPECT_LT(std::abs(note->GetDrift()), 40.0f);
        left += note->GetDrift() < 0;
        // One second in: the curve's x plus the drift.
        EXPECT_NEAR(note->GetSprite()->GetDrawSpec().mMatrix.m[2][0], 500.0f + note->GetDrift(), 0.01f);
    }
    // With both sides equally likely, about 100 of the 200 notes go left with a deviation of about
    // 7, so chance alone hardly ever leaves these bounds.
    EXPECT_GT(left, 60);
    EXPECT_LT(left, 140);
}

TEST_F(EffectsTest, AFlyingTextWritesItsBoxFromTheCurvesAndEnds)
{
    auto* text = new TFHFlyText(3000, str("+50"), TVec2(300, 200), str("config/curves/plain.xml"), TVec2(101, 40));
    Frame();
    TSpriteText& sprite = *text->GetSprite();
    // The size asked for is 101 by 40, and the box is 100 by 40: the odd pixel of the width is
    // lost.
    EXPECT_EQ(sprite.mLeft, 130);
    EXPECT_EQ(sprite.mTop, 80);
    EXPECT_EQ(sprite.mRight, 230);
    EXPECT_EQ(sprite.mBottom, 120);
    // No "alpha" curve: invisible all its life.
    EXPECT_EQ(sprite.GetDrawSpec().mAlpha, 0.0f);
    // The curve lasts 1 s, or 60 frames, and one has already run.
    EXPECT_NEAR(FramesUntilGone<TFHFlyText>(), 59, 1);
}

TEST_F(EffectsTest, AQualityMarkTurnsAndPulsesOnlyWhenToldAndStartsStillWhenShownAgain)
{
    auto* mark = new cFxQuality;
    mark->SetVisible(true);
    for (int i = 0; i < 30; ++i)
        Frame();
    // With mPulse still 0 the mark only turns, by about 2 in half a second, and keeps its scale.
    EXPECT_FLOAT_EQ(mark->GetScale(), 1.0f);
    EXPECT_NEAR(mark->GetAngle(), 2.0f, 0.01f);
    mark->mPulse = 1.0f;
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_GT(mark->GetScale(), 1.0f);
    mark->SetVisible(false);
    Frame();
    mark->SetVisible(true);
    // No frame runs between showing the mark and these checks, so it is already at rest before its
    // next update.
    EXPECT_FLOAT_EQ(mark->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(mark->GetAngle(), 0.0f);
    EXPECT_FLOAT_EQ(mark->mPulse, 0.0f);
}
