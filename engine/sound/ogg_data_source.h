// TOggDataSource: Ogg Vorbis decoded with vorbisfile, streaming from a file of the engine's
// file layer (loose or packed) or from a copy of the whole compressed file in memory. Sounds of
// more than two channels are mixed down to stereo; a damaged stretch is skipped. Register
// installs its builder for "ogg"; the builder decodes short in-memory sounds (below 2 s, or any
// with "keepogguncompressed") completely into a TMemDataSource.
#pragma once
#include "sound/sound_data_source.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct OggVorbis_File;

namespace CV50 {

class TOggDataSource final : public TSoundDataSource {
public:
    TOggDataSource();
    ~TOggDataSource() override;
    TOggDataSource(const TOggDataSource&) = delete;
    TOggDataSource& operator=(const TOggDataSource&) = delete;

    // Registers the Ogg builder under "ogg".
    static void Register();

    // Opens the name (or, failing that, the name with ".ogg") and its decoder; with stream the
    // decoder reads the file as it plays, otherwise a copy of the file in memory. False when
    // the file is missing, refused (a FIFO) or no Ogg Vorbis stream: why goes into *fault when
    // given, else into a line.
    bool InitFromFile(const str& name, bool stream, str* fault = nullptr);

    // Whole frames only: a count that ends inside a frame delivers the frames before it.
    unsigned Read(void* destination, unsigned offset, unsigned count) override;
    uint64_t GetRawLength() const override { return mRawLength; }
    int GetBitRate() const override { return mBitRate; }
    int GetChannels() const override { return mChannels; }
    double GetSeconds() const override { return mSeconds; }

private:
    // Decodes up to the given number of whole frames (as delivered) into the destination; the
    // frames written, 0 at the end of the stream or at damage the decoder cannot get past.
    unsigned DecodeFrames(char* destination, unsigned frames);

    str mName;
    int mBitRate = 0;
    int mChannels = 0;       // as delivered: the file's, or two when mixed down
    int mFileChannels = 0;   // as the file has them
    double mSeconds = 0.0;
    uint64_t mRawLength = 0;
    std::unique_ptr<OggVorbis_File> mDecoder; // set while a stream is open
    unsigned mPosition = 0;                    // the byte offset the decoder is at
    // Each file channel's weight on the left and the right; empty when nothing is mixed.
    std::vector<std::array<float, 2>> mDownmix;
    std::vector<int16_t> mFileFrames; // the file's frames before they are mixed down
    bool mReportedDamage = false;
};

} // namespace CV50
