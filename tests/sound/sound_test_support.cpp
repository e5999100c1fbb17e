// Sound test helpers, and the test program's OpenAL set-up: unless the environment chose a
// driver, every device of this process mixes through OpenAL Soft's "wave" back end into a
// file of its own (a test-local configuration named by ALSOFT_CONF), so tests can check what
// was heard.
#include "sound/sound_test_support.h"

#include <vorbis/vorbisfile.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace soundtest {

namespace {

constexpr int kFloor = 64; // a sample level below this counts as silence

std::filesystem::path CaptureFolder()
{
    return std::filesystem::temp_directory_path() / ("fryhaven_sound_" + std::to_string(getpid()));
}

std::filesystem::path CaptureFile()
{
    return CaptureFolder() / "output.wav";
}

// Runs before any test, so that OpenAL reads this configuration when it first starts.
class TOpenAlCaptureEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        if (std::getenv("ALSOFT_CONF") || (std::getenv("ALSOFT_DRIVERS") && std::string(std::getenv("ALSOFT_DRIVERS")) != "null"))
            return;
        std::filesystem::create_directories(CaptureFolder());
        const std::filesystem::path config = CaptureFolder() / "alsoft.conf";
        std::ofstream(config) << "[general]\n"
                                 "drivers = wave\n"
                                 "channels = stereo\n"
                                 "sample-type = int16\n"
                                 "frequency = 44100\n"
                                 "output-limiter = false\n"
                                 "dither = false\n"
                                 "[wave]\n"
                                 "file = "
                              << CaptureFile().string() << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        mOwned = true;
    }

    void TearDown() override
    {
        if (mOwned)
            std::filesystem::remove_all(CaptureFolder());
    }

private:
    bool mOwned = false;
};

[[maybe_unused]] testing::Environment* const gCaptureEnvironment =
    testing::AddGlobalTestEnvironment(new TOpenAlCaptureEnvironment);

uint32_t Le32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

bool Sounding(const TPcm& pcm, size_t frame)
{
    for (int c = 0; c < pcm.mChannels; ++c)
        if (std::abs(int(pcm.mSamples[frame * size_t(pcm.mChannels) + size_t(c)])) >= kFloor)
            return true;
    return false;
}

} // namespace

std::filesystem::path TestSound(const std::string& name)
{
    return std::filesystem::path(FRYHAVEN_TEST_SOUNDS) / (name + ".ogg");
}

TPcm DecodeOgg(const std::filesystem::path& file)
{
    TPcm pcm;
    OggVorbis_File decoder;
    if (ov_fopen(file.c_str(), &decoder) != 0)
        return pcm;
    pcm.mChannels = ov_info(&decoder, -1)->channels;
    pcm.mRate = int(ov_info(&decoder, -1)->rate);
    char chunk[4096];
    int section = 0;
    long got;
    std::string bytes;
    while ((got = ov_read(&decoder, chunk, sizeof chunk, 0, 2, 1, &section)) > 0)
        bytes.append(chunk, size_t(got));
    ov_clear(&decoder);
    pcm.mSamples.resize(bytes.size() / 2);
    if (!pcm.mSamples.empty())
        std::memcpy(pcm.mSamples.data(), bytes.data(), pcm.mSamples.size() * 2);
    return pcm;
}

std::vector<int16_t> Slice(const TPcm& pcm, size_t byteOffset, size_t bytes)
{
    const size_t begin = std::min(byteOffset / 2, pcm.mSamples.size());
    const size_t end = std::min((byteOffset + bytes) / 2, pcm.mSamples.size());
    return std::vector<int16_t>(pcm.mSamples.begin() + long(begin), pcm.mSamples.begin() + long(end));
}

bool CaptureActive()
{
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    return drivers && std::string(drivers) == "wave" && std::getenv("ALSOFT_CONF");
}

TPcm ReadCapture()
{
    TPcm pcm;
    const std::string bytes = fstest::ReadBytes(CaptureFile());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0)
        return pcm;
    // Walk the chunks: "fmt " gives the format, "data" the samples (to the end of the file,
    // whatever its size field says).
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = Le32(bytes, at + 4);
        if (id == "fmt " && at + 24 <= bytes.size()) {
            pcm.mChannels = uint8_t(bytes[at + 10]) | uint8_t(bytes[at + 11]) << 8;
            pcm.mRate = int(Le32(bytes, at + 12));
        } else if (id == "data") {
            const size_t count = (bytes.size() - at - 8) / 2;
            pcm.mSamples.resize(count);
            if (count != 0)
                std::memcpy(pcm.mSamples.data(), bytes.data() + at + 8, count * 2);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return pcm;
}

double Rms(const TPcm& pcm, size_t beginFrame, size_t endFrame)
{
    double sum = 0.0;
    const size_t begin = beginFrame * size_t(pcm.mChannels);
    const size_t end = std::min(endFrame * size_t(pcm.mChannels), pcm.mSamples.size());
    for (size_t i = begin; i < end; ++i)
        sum += double(pcm.mSamples[i]) * pcm.mSamples[i];
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
}

std::vector<TSegment> FindSegments(const TPcm& pcm, size_t minGapFrames)
{
    std::vector<TSegment> segments;
    size_t quiet = 0;
    for (size_t frame = 0; frame < pcm.Frames(); ++frame) {
        if (!Sounding(pcm, frame)) {
            ++quiet;
            continue;
        }
        if (segments.empty() || quiet >= minGapFrames)
            segments.push_back({frame, frame + 1, 0.0});
        segments.back().mEnd = frame + 1;
        quiet = 0;
    }
    for (TSegment& segment : segments)
        segment.mRms = Rms(pcm, segment.mBegin, segment.mEnd);
    return segments;
}

size_t LongestInnerSilence(const TPcm& pcm)
{
    size_t longest = 0;
    size_t run = 0;
    bool started = false;
    for (size_t frame = 0; frame < pcm.Frames(); ++frame) {
        if (Sounding(pcm, frame)) {
            if (started)
                longest = std::max(longest, run);
            started = true;
            run = 0;
        } else {
            ++run;
        }
    }
    return longest;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void SoundFolderTest::SetUp()
{
    fstest::ScratchFolderTest::SetUp();
    std::filesystem::create_directories(mRoot / "assets" / "sounds");
}

void SoundFolderTest::AddSound(const std::string& testSound, const std::string& fileName)
{
    std::filesystem::copy_file(TestSound(testSound), mRoot / "assets" / "sounds" / fileName,
                               std::filesystem::copy_options::overwrite_existing);
    Rescan();
}

void SoundFolderTest::AddBytes(const std::string& fileName, const std::string& bytes)
{
    fstest::WriteBytes(mRoot / "assets" / "sounds" / fileName, bytes);
    Rescan();
}

void SoundFolderTest::Rescan()
{
    CV50::TFile::ShutDownFileSystem();
    CV50::TFile::ScanForResources();
}

} // namespace soundtest
