// Helpers for the sound tests: the test sounds made by the build, a scratch resource folder
// holding them, the sound output heard on demand through OpenAL Soft's loopback device, and
// measurements of what was heard (sounding segments, levels, gaps).
#pragma once
#include "fs/fs_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace soundtest {

// The build's test sound of that name (without ".ogg").
std::filesystem::path TestSound(const std::string& name);

// A decoded Ogg file, read straight through vorbisfile.
struct TPcm {
    std::vector<int16_t> mSamples; // interleaved
    int mChannels = 0;
    int mRate = 0;
    size_t Frames() const { return mChannels ? mSamples.size() / size_t(mChannels) : 0; }
};
TPcm DecodeOgg(const std::filesystem::path& file);
// The samples of a byte range of the decoded stream (cut at its end).
std::vector<int16_t> Slice(const TPcm& pcm, size_t byteOffset, size_t bytes);

// The program's sound output, heard on the test's clock. While a capture lives, every audio
// device the engine opens is an OpenAL Soft loopback device (stereo, 16-bit, 44,100 Hz) that
// mixes only when the capture renders it, and the process clock is held at the time rendered,
// so instance clocks, fades and end notices follow the audio heard. After every 10 ms of
// audio the sound manager streams once, as its thread does every 30 ms beside a real device:
// what is heard never depends on the machine's speed or load.
class TCapture {
public:
    static constexpr int kRate = 44100;
    static constexpr int kStepFrames = kRate / 100;

    TCapture();
    ~TCapture();
    TCapture(const TCapture&) = delete;
    TCapture& operator=(const TCapture&) = delete;

    void Render(std::chrono::milliseconds duration);
    // Renders with the sound manager's lock held, as when a busy machine keeps the sound
    // thread waiting: nothing is streamed meanwhile.
    void RenderLate(std::chrono::milliseconds duration);
    // Renders until the condition, checked after every step, holds, or until the bound of
    // audio has passed; the result says which.
    bool RenderUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(20));
    // What was heard since the capture began or was last taken; the capture starts over.
    TPcm Take();

private:
    void Step(bool stream);

    TPcm mHeard;
    unsigned mMs = 0;
};

// A run of output frames whose level stays above the floor (short dips such as zero
// crossings do not break it).
struct TSegment {
    size_t mBegin = 0; // first frame
    size_t mEnd = 0;   // one past the last frame
    double mRms = 0.0; // over all channels
    size_t Frames() const { return mEnd - mBegin; }
};
// Segments separated by at least minGapFrames of near silence.
std::vector<TSegment> FindSegments(const TPcm& pcm, size_t minGapFrames);
double Rms(const TPcm& pcm, size_t beginFrame, size_t endFrame);
// The longest run of near-silent frames between the first and last sounding frame.
size_t LongestInnerSilence(const TPcm& pcm);

// A scratch folder whose "assets/sounds" holds the named test sounds, scanned as resources.
class SoundFolderTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override;
    // Copies the build's sound into assets/sounds under the given file name and rescans.
    void AddSound(const std::string& testSound, const std::string& fileName);
    void AddBytes(const std::string& fileName, const std::string& bytes);
    void Rescan();
};

} // namespace soundtest
