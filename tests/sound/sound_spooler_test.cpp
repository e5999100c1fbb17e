// The buffer fills of the streaming back end: the lead-in silence of the first fill, short
// sounds, looping and chaining inside one fill.
#include "sound/sound_spooler.h"

#include "sound/ogg_data_source.h"
#include "sound/sound_instance_data.h"
#include "sound/sound_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace CV50;
using namespace soundtest;

namespace {

// Checks byte for byte what a spooler writes into one streaming buffer. The tests queue sources on
// a TSoundSpooler and fill mBuffer either through FillBuffer, which puts silence before the sound
// on a first fill, or directly through StreamToBuffer, which starts with sound at the first byte.
// For real files the result is compared with the same file decoded whole by DecodeOgg and cut to
// the same byte range by Slice. No device or manager is needed.
constexpr unsigned kFill = TSoundInstanceData::kBufferBytes;

// The count is in bytes, as the fills report it: 44100 bytes give 22050 samples.
std::vector<int16_t> Samples(const unsigned char* bytes, size_t count)
{
    std::vector<int16_t> samples(count / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes, samples.size() * 2);
    return samples;
}

} // namespace

class SoundSpoolerTest : public SoundFolderTest {
protected:
    void SetUp() override
    {
        SoundFolderTest::SetUp();
        AddSound("tone_44k_stereo", "tone.ogg");
        AddSound("tone_22k_mono", "mono.ogg");
        AddSound("short_44k_stereo", "short.ogg");
    }

    static std::shared_ptr<TSoundDataSource> Source(const char* name)
    {
        auto source = std::make_shared<TOggDataSource>();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(source->InitFromFile(str(name), true));
        return source;
    }

    // Starts out non-zero, so that silence found in it must have been written by the fill.
    std::vector<unsigned char> mBuffer = std::vector<unsigned char>(kFill, 0xEE);
};

TEST_F(SoundSpoolerTest, TheFirstFillStartsWithALeadInSilence)
{
    struct Case {
        const char* file;
        const char* testSound;
        unsigned silence;
    };
    // Both silences last 0.1 s: 4410 stereo frames of 4 bytes are 17640 bytes, and 2205 mono
    // frames of 2 bytes are 4410.
    for (const Case& c : {Case{"sounds/tone.ogg", "tone_44k_stereo", 17640}, Case{"sounds/mono.ogg", "tone_22k_mono", 4410}}) {
        SCOPED_TRACE(c.file);
        const TPcm pcm = DecodeOgg(TestSound(c.testSound));
        TSoundSpooler spooler(Source(c.file), nullptr);
        // The silence takes its room from the sound: with a fill of 65536 bytes the stereo tone
        // gets 65536 - 17640 = 47896.
        const unsigned sound = std::min(unsigned(pcm.mSamples.size() * 2), kFill - c.silence);
        ASSERT_EQ(TSoundInstanceData::FillBuffer(spooler, mBuffer.data(), true, false), c.silence + sound);
        EXPECT_TRUE(std::all_of(mBuffer.begin(), mBuffer.begin() + c.silence, [](unsigned char b) { return b == 0; }));
        EXPECT_EQ(Samples(mBuffer.data() + c.silence, sound), Slice(pcm, 0, sound));
        // The next fill goes on where the first stopped.
        const unsigned next = TSoundInstanceData::FillBuffer(spooler, mBuffer.data(), false, false);
        EXPECT_EQ(next, std::min(unsigned(pcm.mSamples.size() * 2) - sound, kFill));
        EXPECT_EQ(Samples(mBuffer.data(), next), Slice(pcm, sound, next));
    }
}

TEST_F(SoundSpoolerTest, AShortSoundFitsOneFillAndThenEnds)
{
    const TPcm pcm = DecodeOgg(TestSound("short_44k_stereo"));
    const unsigned bytes = unsigned(pcm.mSamples.size() * 2);
    // 44100 bytes of sound and 17640 of silence make 61740, which leaves a tail in the buffer for
    // the silence check below.
    ASSERT_LT(bytes + 17640, kFill);
    TSoundSpooler spooler(Source("sounds/short.ogg"), nullptr);
    EXPECT_EQ(TSoundInstanceData::FillBuffer(spooler, mBuffer.data(), true, false), 17640 + bytes);
    // Past the sound the buffer holds silence, not stale bytes.
    EXPECT_TRUE(std::all_of(mBuffer.begin() + 17640 + bytes, mBuffer.end(), [](unsigned char b) { return b == 0; }));
    // A fill of 0 bytes marks the end, and the finished source has left the queue.
    EXPECT_EQ(TSoundInstanceData::FillBuffer(spooler, mBuffer.data(), false, false), 0u);
    EXPECT_EQ(spooler.GetTopDataSource(), nullptr);
}

TEST_F(SoundSpoolerTest, LoopingAndChainingContinueInsideOneFill)
{
    const TPcm shortPcm = DecodeOgg(TestSound("short_44k_stereo"));
    const TPcm tonePcm = DecodeOgg(TestSound("tone_44k_stereo"));
    const size_t shortBytes = shortPcm.mSamples.size() * 2;

    // Looping: the fill is full, and after the sound's end its start follows at once.
    TSoundSpooler loop(Source("sounds/short.ogg"), nullptr);
    unsigned delivered = 0;
    EXPECT_TRUE(loop.StreamToBuffer(kFill, mBuffer.data(), &delivered, true));
    EXPECT_EQ(delivered, kFill);
    // The first round takes 44100 bytes, so the remaining 21436 must equal the sound's own
    // beginning.
    EXPECT_EQ(Samples(mBuffer.data() + shortBytes, kFill - shortBytes), Slice(shortPcm, 0, kFill - shortBytes));

    // Chained: the next sound follows in the same fill; the queue then holds only it.
    TSoundSpooler chain(Source("sounds/short.ogg"), nullptr);
    chain.AddDataSource(Source("sounds/tone.ogg"), nullptr);
    // 0.25 s and 0.8 s queued together.
    EXPECT_NEAR(chain.GetLength(), 1.05f, 0.01f);
    EXPECT_TRUE(chain.StreamToBuffer(kFill, mBuffer.data(), &delivered, false));
    EXPECT_EQ(delivered, kFill);
    EXPECT_EQ(Samples(mBuffer.data(), shortBytes), shortPcm.mSamples);
    EXPECT_EQ(Samples(mBuffer.data() + shortBytes, kFill - shortBytes), Slice(tonePcm, 0, kFill - shortBytes));
    // The length counts the whole tone, although this fill has already read its first 21436 bytes.
    EXPECT_NEAR(chain.GetLength(), 0.8f, 0.01f);
}

TEST_F(SoundSpoolerTest, ALoopWithNothingToPlayEndsTheFill)
{
    // A source that announces data but delivers none would make a looping fill spin for ever.
    class TSilentSource : public TSoundDataSource {
    public:
        unsigned Read(void*, unsigned, unsigned) override { return 0; }
        uint64_t GetRawLength() const override { return 1000; }
        int GetBitRate() const override { return 44100; }
        int GetChannels() const override { return 2; }
        double GetSeconds() const override { return 0.01; }
    };
    TSoundSpooler spooler(std::make_shared<TSilentSource>(), nullptr);
    // Starts at 1 so that the 0 expected below must have been written by the call.
    unsigned delivered = 1;
    EXPECT_FALSE(spooler.StreamToBuffer(kFill, mBuffer.data(), &delivered, true));
    EXPECT_EQ(delivered, 0u);
}
