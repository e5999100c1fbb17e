// Helpers for the sound tests: the test sounds made by the build, a scratch resource folder
// holding them, the OpenAL Soft output captured by its "wave" back end, and measurements of
// what was heard (sounding segments, levels, gaps).
#pragma once
#include "fs/fs_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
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

// The mixed output of the test program's OpenAL device, as the wave back end wrote it: every
// device (one per sound manager) starts the file again; it is complete once the device closed.
TPcm ReadCapture();
// True when this process mixes into the capture file (the test program's default).
bool CaptureActive();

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

// Waits (sleeping briefly) until the condition holds or a generous bound passes; the result
// says which.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(20));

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
