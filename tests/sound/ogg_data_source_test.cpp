// The data sources: the factory's extension search, the Ogg source over the engine's files
// and over memory, its reads at any offset, the decoded memory source and bad files.
#include "sound/ogg_data_source.h"

#include "sound/mem_data_source.h"
#include "sound/sound_data_source.h"
#include "sound/sound_test_support.h"

#include "core/platform.h"
#include "script/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace CV50;
using namespace soundtest;

namespace {

std::vector<int16_t> ReadSamples(TSoundDataSource& source, unsigned offset, unsigned bytes)
{
    std::vector<int16_t> samples(bytes / 2);
    samples.resize(source.Read(samples.data(), offset, bytes) / 2);
    return samples;
}

// Everything the source delivers, read as the players read it: 64 KiB at successive offsets
// until a read comes back short.
std::vector<int16_t> ReadAll(TSoundDataSource& source)
{
    constexpr unsigned kChunk = 65536;
    std::vector<int16_t> samples;
    for (unsigned offset = 0;; offset += kChunk) {
        const std::vector<int16_t> chunk = ReadSamples(source, offset, kChunk);
        samples.insert(samples.end(), chunk.begin(), chunk.end());
        if (chunk.size() * 2 < kChunk)
            return samples;
    }
}

// The root mean square of one channel of interleaved samples.
double ChannelRms(const std::vector<int16_t>& samples, int channels, int channel)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = size_t(channel); i < samples.size(); i += size_t(channels), ++count)
        sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

// Decoding after a seek may round a sample differently from decoding straight through.
void ExpectSamplesNear(const std::vector<int16_t>& got, const std::vector<int16_t>& want)
{
    ASSERT_EQ(got.size(), want.size());
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i)
        worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
    EXPECT_LE(worst, 8);
}

} // namespace

class SoundDataSourceTest : public SoundFolderTest {
protected:
    void SetUp() override
    {
        SoundFolderTest::SetUp();
        TOggDataSource::Register();
        AddSound("tone_44k_stereo", "tone.ogg");
        AddSound("tone_22k_mono", "mono.ogg");
        AddSound("long_44k_stereo", "long.ogg");
    }
    void TearDown() override
    {
        TPlatform::SetConfig(str(TPlatform::kKeepOGGUncompressed), str("0"));
        SoundFolderTest::TearDown();
    }
};

TEST_F(SoundDataSourceTest, FactoryFindsTheFileByItsExtension)
{
    EXPECT_EQ(TSoundDataSourceFactory::FindSoundFile(str("sounds/tone.ogg")), str("sounds/tone.ogg"));
    EXPECT_EQ(TSoundDataSourceFactory::FindSoundFile(str("sounds/tone")), str("sounds/tone.ogg"));
    EXPECT_EQ(TSoundDataSourceFactory::FindSoundFile(str("sounds/nothing")), str());

    // Without a dot the search appends "ogg"; the builder opens the bare name, then with ".ogg".
    EXPECT_NE(TSoundDataSourceFactory::Create(str("sounds/tone"), true), nullptr);
    EXPECT_NE(TSoundDataSourceFactory::Create(str("sounds/tone.ogg"), true), nullptr);
    EXPECT_EQ(TSoundDataSourceFactory::Create(str("sounds/tone.wav"), true), nullptr);
    EXPECT_EQ(TSoundDataSourceFactory::Create(str("sounds/nothing"), true), nullptr);
}

TEST_F(SoundDataSourceTest, ReadsMatchTheDecodedStreamAtAnyOffset)
{
    struct Case {
        const char* file;
        const char* testSound;
        bool stream;
    };
    for (const Case& c : {Case{"sounds/tone.ogg", "tone_44k_stereo", true}, Case{"sounds/mono.ogg", "tone_22k_mono", true},
                          Case{"sounds/long.ogg", "long_44k_stereo", false}}) {
        SCOPED_TRACE(c.file);
        const TPcm pcm = DecodeOgg(TestSound(c.testSound));
        auto source = std::make_shared<TOggDataSource>();
        ASSERT_TRUE(source->InitFromFile(str(c.file), c.stream));
        EXPECT_EQ(source->GetChannels(), pcm.mChannels);
        EXPECT_EQ(source->GetBitRate(), pcm.mRate);
        EXPECT_EQ(source->GetRawLength(), pcm.mSamples.size() * 2);
        EXPECT_NEAR(source->GetSeconds(), double(pcm.Frames()) / pcm.mRate, 0.001);

        // In order, then jumping back and forth: offset 4,000 is frame 1,000 in stereo and
        // frame 2,000 in mono.
        EXPECT_EQ(ReadSamples(*source, 0, 8000), Slice(pcm, 0, 8000));
        ExpectSamplesNear(ReadSamples(*source, 12000, 4000), Slice(pcm, 12000, 4000));
        ExpectSamplesNear(ReadSamples(*source, 4000, 4000), Slice(pcm, 4000, 4000));
        // Past the end: only what is there.
        const unsigned tail = unsigned(source->GetRawLength()) - 1000;
        ExpectSamplesNear(ReadSamples(*source, tail, 4000), Slice(pcm, tail, 1000));
    }
}

TEST_F(SoundDataSourceTest, ShortInMemorySoundsAreDecodedLongOnesStayCompressed)
{
    // 0.8 s: decoded at load; its length is frames times channels times 2.
    const std::shared_ptr<TSoundDataSource> tone = TSoundDataSourceFactory::Create(str("sounds/tone.ogg"), false);
    ASSERT_NE(dynamic_cast<TMemDataSource*>(tone.get()), nullptr);
    const TPcm pcm = DecodeOgg(TestSound("tone_44k_stereo"));
    EXPECT_EQ(tone->GetRawLength(), pcm.Frames() * 2 * 2);
    ExpectSamplesNear(ReadSamples(*tone, 4000, 4000), Slice(pcm, 4000, 4000));

    // 2.5 s: decoded from the compressed copy as it plays, unless "keepogguncompressed".
    const std::shared_ptr<TSoundDataSource> long1 = TSoundDataSourceFactory::Create(str("sounds/long.ogg"), false);
    EXPECT_NE(dynamic_cast<TOggDataSource*>(long1.get()), nullptr);
    TPlatform::SetConfig(str(TPlatform::kKeepOGGUncompressed), str("1"));
    const std::shared_ptr<TSoundDataSource> long2 = TSoundDataSourceFactory::Create(str("sounds/long.ogg"), false);
    EXPECT_NE(dynamic_cast<TMemDataSource*>(long2.get()), nullptr);
    // Streaming never decodes ahead.
    EXPECT_NE(dynamic_cast<TOggDataSource*>(TSoundDataSourceFactory::Create(str("sounds/tone.ogg"), true).get()),
              nullptr);
}

TEST_F(SoundDataSourceTest, BadFilesGiveNoSourceOrAShortOne)
{
    const std::string good = fstest::ReadBytes(TestSound("tone_44k_stereo"));
    AddBytes("empty.ogg", "");
    AddBytes("garbage.ogg", std::string(5000, '\x5a'));
    AddBytes("headless.ogg", good.substr(200));
    AddBytes("truncated.ogg", good.substr(0, good.size() / 2));
    for (const char* name : {"sounds/empty.ogg", "sounds/garbage.ogg", "sounds/headless.ogg", "sounds/missing.ogg"})
        for (bool stream : {true, false}) {
            SCOPED_TRACE(name);
            testing::internal::CaptureStderr();
            EXPECT_EQ(TSoundDataSourceFactory::Create(str(name), stream), nullptr);
            testing::internal::GetCapturedStderr();
        }
    // A cut file gives no source, or one whose reads end at what it holds.
    for (bool stream : {true, false}) {
        testing::internal::CaptureStderr();
        const std::shared_ptr<TSoundDataSource> cut = TSoundDataSourceFactory::Create(str("sounds/truncated.ogg"), stream);
        testing::internal::GetCapturedStderr();
        if (!cut)
            continue;
        std::vector<unsigned char> all(size_t(cut->GetRawLength()) + 65536);
        const unsigned got = cut->Read(all.data(), 0, unsigned(all.size()));
        EXPECT_GT(got, 0u);
        EXPECT_LE(got, cut->GetRawLength());
    }
}

TEST_F(SoundDataSourceTest, SoundsOfMoreThanTwoChannelsDecodeWholeAndMixedDownToStereo)
{
    struct Case {
        const char* testSound;
        // The tone's level on the left and the right, relative to the louder side.
        double left, right;
    };
    for (const Case& c : {Case{"tone_44k_3ch", 1.0, 1.0}, Case{"front_right_44k_6ch", 0.0, 1.0}}) {
        const TPcm pcm = DecodeOgg(TestSound(c.testSound));
        ASSERT_GT(pcm.mChannels, 2);
        AddSound(c.testSound, std::string(c.testSound) + ".ogg");
        const str name = str("sounds/") + str(c.testSound) + str(".ogg");
        // Streamed from the file, and decoded whole at load (below 2 s): the fills of 64 KiB
        // are no multiple of the file's frame.
        for (bool stream : {true, false}) {
            SCOPED_TRACE(std::string(c.testSound) + (stream ? ", streamed" : ", decoded at load"));
            const std::shared_ptr<TSoundDataSource> source = TSoundDataSourceFactory::Create(name, stream);
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->GetChannels(), 2);
            EXPECT_EQ(source->GetRawLength(), pcm.Frames() * 2 * 2);
            const std::vector<int16_t> stereo = ReadAll(*source);
            EXPECT_EQ(stereo.size(), pcm.Frames() * 2) << "the whole sound, as stereo";
            const double left = ChannelRms(stereo, 2, 0), right = ChannelRms(stereo, 2, 1);
            const double louder = std::max(left, right);
            EXPECT_GT(louder, 1000.0);
            EXPECT_NEAR(left / louder, c.left, 0.01);
            EXPECT_NEAR(right / louder, c.right, 0.01);
        }
    }
}

TEST_F(SoundDataSourceTest, ADamagedStretchIsSkippedAndTheSoundGoesOn)
{
    // Ten seconds with a thousand bytes of noise over the middle of the file: the pages the
    // noise hit are lost, the rest plays.
    std::string bytes = fstest::ReadBytes(TestSound("ten_seconds_44k_stereo"));
    std::mt19937 noise(33);
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 1000; ++i)
        bytes[i] = char(noise());
    AddBytes("damaged.ogg", bytes);
    for (bool stream : {true, false}) {
        SCOPED_TRACE(stream ? "streamed" : "from memory");
        testing::internal::CaptureStderr();
        const std::shared_ptr<TSoundDataSource> source = TSoundDataSourceFactory::Create(str("sounds/damaged.ogg"), stream);
        ASSERT_NE(source, nullptr);
        const std::vector<int16_t> samples = ReadAll(*source);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(scripttest::CountErrorLines(log), 1u) << log;
        EXPECT_NE(log.find("damaged.ogg"), std::string::npos) << log;
        // The lost pages held under two seconds.
        EXPECT_GT(samples.size() * 2, source->GetRawLength() * 3 / 4);
        EXPECT_LE(samples.size() * 2, source->GetRawLength());
        EXPECT_GT(ChannelRms(std::vector<int16_t>(samples.end() - 44100 * 2, samples.end()), 2, 0), 1000.0)
            << "the last second sounds";
    }
}
