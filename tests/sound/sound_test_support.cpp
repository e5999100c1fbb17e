// Sound test helpers, and the test program's OpenAL set-up: every device mixes through OpenAL
// Soft's "null" back end (a test-local configuration named by ALSOFT_CONF, unless the
// environment gives one), and while a TCapture lives the engine's devices are loopback devices
// the capture renders.
#include "sound/sound_test_support.h"

#include "core/monotonic_time.h"
#include "sound/sound_manager.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>
#include <vorbis/vorbisfile.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace soundtest {

namespace {

// Gives the sound tests recorded output on a clock they control, and the tools to decode and
// measure it. The two OpenAL calls defined at the end make a loopback device while gLoopback is
// set; TCapture::Step pulls samples from it, moves the held clock on and lets the manager refill.
// Take hands the recording to Rms, FindSegments and LongestInnerSilence. A capture must be made
// before the manager whose device it records. The fixture puts sound files into a scratch folder
// and rescans it after each.
constexpr int kFloor = 64; // a sample level below this counts as silence

// True while a capture lives: the engine's next device is a loopback device.
std::atomic<bool> gLoopback{false};

// The process id keeps test programs running side by side out of each other's folder.
std::filesystem::path ConfigFolder()
{
    return std::filesystem::temp_directory_path() / ("fryhaven_sound_" + std::to_string(getpid()));
}

// Runs before any test, so that OpenAL reads this configuration when it first starts. The
// output is left as the sounds make it (no limiter, no dither), so levels can be measured.
class TOpenAlEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // A configuration from outside wins; mOwned then stays false and TearDown removes nothing.
        if (std::getenv("ALSOFT_CONF"))
            return;
        std::filesystem::create_directories(ConfigFolder());
        const std::filesystem::path config = ConfigFolder() / "alsoft.conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // OpenAL can read it.
        std::ofstream(config) << "[general]\n"
                                 "drivers = null\n"
                                 "output-limiter = false\n"
                                 "dither = false\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        mOwned = true;
    }

    void TearDown() override
    {
        if (mOwned)
            std::filesystem::remove_all(ConfigFolder());
    }

private:
    bool mOwned = false;
};

// Initialised before main, which registers the environment ahead of the test run. GoogleTest owns
// and deletes the object.
[[maybe_unused]] testing::Environment* const gOpenAlEnvironment =
    testing::AddGlobalTestEnvironment(new TOpenAlEnvironment);

template <class Function>
Function RealOpenAl(const char* name)
{
    // RTLD_NEXT skips this program's own definition; an ordinary lookup could find the replacement
    // below and call itself without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool Sounding(const TPcm& pcm, size_t frame)
{
    // One channel at the floor is enough: 64 or -64 sounds, 63 does not.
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
    // A file that does not open gives an empty TPcm instead of a test failure.
    if (ov_fopen(file.c_str(), &decoder) != 0)
        return pcm;
    pcm.mChannels = ov_info(&decoder, -1)->channels;
    pcm.mRate = int(ov_info(&decoder, -1)->rate);
    char chunk[4096];
    int section = 0;
    long got;
    std::string bytes;
    // Asks for little-endian, 16-bit, signed samples. Both the end (0) and an error (negative)
    // stop the loop, and what was decoded so far is kept.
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
    // Byte offsets become sample indexes, cut to the data: offset 47896 with 65536 bytes gives
    // samples 23948 to 56716, and a range past the end gives none.
    const size_t begin = std::min(byteOffset / 2, pcm.mSamples.size());
    const size_t end = std::min((byteOffset + bytes) / 2, pcm.mSamples.size());
    return std::vector<int16_t>(pcm.mSamples.begin() + long(begin), pcm.mSamples.begin() + long(end));
}

double Rms(const TPcm& pcm, size_t beginFrame, size_t endFrame)
{
    double sum = 0.0;
    const size_t begin = beginFrame * size_t(pcm.mChannels);
    const size_t end = std::min(endFrame * size_t(pcm.mChannels), pcm.mSamples.size());
    for (size_t i = begin; i < end; ++i)
        sum += double(pcm.mSamples[i]) * pcm.mSamples[i];
    // An empty range reads as level 0 and avoids a division by zero.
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
        // With a limit of 441, 440 quiet frames stay inside the segment and 441 begin a new one.
        if (segments.empty() || quiet >= minGapFrames)
            segments.push_back({frame, frame + 1, 0.0});
        // The end is exclusive and moves only on sounding frames, so trailing silence is left out.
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
            // A run counts only once sound follows it, and only after sound came before: silence
            // at either end is ignored.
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
    // A file added after the last scan is found by name only once the folders are scanned afresh.
    CV50::TFile::ShutDownFileSystem();
    CV50::TFile::ScanForResources();
}

// The held clock starts at the present time, so it does not jump when the capture takes it over.
TCapture::TCapture() : mMs(CV50::qnMsSinceStart())
{
    mHeard.mChannels = 2;
    mHeard.mRate = kRate;
    gLoopback = true;
    CV50::qnHoldMsAt(mMs);
}

TCapture::~TCapture()
{
    gLoopback = false;
    CV50::qnReleaseMs();
}

// Without a device nothing is recorded, but the clock still moves on.
void TCapture::Step(bool stream)
{
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
    if (device) {
        const size_t at = mHeard.mSamples.size();
        // Two samples per frame, since the device renders interleaved stereo.
        mHeard.mSamples.resize(at + size_t(kStepFrames) * 2);
        alcRenderSamplesSOFT(device, mHeard.mSamples.data() + at, kStepFrames);
    }
    // Whole milliseconds: 441 frames at 44100 Hz give exactly 10, with nothing lost in the
    // division.
    mMs += 1000 * kStepFrames / kRate;
    CV50::qnHoldMsAt(mMs);
    CV50::TSoundManager* manager = CV50::TSoundManager::GetInstance();
    if (stream && manager)
        manager->UpdateSoundInstances();
}

void TCapture::Render(std::chrono::milliseconds duration)
{
    // Rounds up to whole steps; 300 ms are 13230 frames.
    for (long frames = 0; frames < long(duration.count()) * kRate / 1000; frames += kStepFrames)
        Step(true);
}

void TCapture::RenderLate(std::chrono::milliseconds duration)
{
    CV50::TSoundManager* manager = CV50::TSoundManager::GetInstance();
    // Held for the whole loop, so another thread that needs this mutex cannot refill the queue
    // meanwhile.
    CV50::THoldMutex hold(manager ? &manager->GetMutex() : nullptr);
    for (long frames = 0; frames < long(duration.count()) * kRate / 1000; frames += kStepFrames)
        Step(false);
}

bool TCapture::RenderUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound)
{
    for (long frames = 0; frames < long(bound.count()) * kRate / 1000; frames += kStepFrames) {
        // At least one step is rendered before the condition is first asked.
        Step(true);
        if (condition())
            return true;
    }
    return false;
}

TPcm TCapture::Take()
{
    TPcm heard = mHeard;
    // Only the samples go; channels and rate stay for the next recording.
    mHeard.mSamples.clear();
    return heard;
}

} // namespace soundtest

// The engine opens the default device and a context without attributes. While a capture lives
// these two calls give it a loopback device in the capture's format instead.
extern "C" {

ALCdevice* ALC_APIENTRY alcOpenDevice(const ALCchar* name)
{
    if (soundtest::gLoopback)
        return alcLoopbackOpenDeviceSOFT(nullptr);
    // Looked up once, on the first call that needs the real function.
    static const auto real = soundtest::RealOpenAl<ALCdevice* (*)(const ALCchar*)>("alcOpenDevice");
    return real(name);
}

ALCcontext* ALC_APIENTRY alcCreateContext(ALCdevice* device, const ALCint* attributes)
{
    static const auto real = soundtest::RealOpenAl<ALCcontext* (*)(ALCdevice*, const ALCint*)>("alcCreateContext");
    // A loopback context must be told its format. It has to match mHeard (stereo, 16-bit, kRate),
    // or Step would read the samples wrongly; the 0 ends the list.
    const ALCint loopback[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY, soundtest::TCapture::kRate, 0};
    return real(device, soundtest::gLoopback ? loopback : attributes);
}

} // extern "C"
