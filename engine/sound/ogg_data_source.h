// TOggDataSource: Ogg Vorbis decoded with vorbisfile, streaming from a file of the engine's
// file layer (loose or packed) or from a copy of the whole compressed file in memory.
// Register installs its builder for "ogg"; the builder decodes short in-memory sounds (below
// 2 s, or any with "keepogguncompressed") completely into a TMemDataSource.
#pragma once
#include "sound/sound_data_source.h"

#include <memory>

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
    // the file is missing or no Ogg Vorbis stream.
    bool InitFromFile(const str& name, bool stream);

    unsigned Read(void* destination, unsigned offset, unsigned count) override;
    uint64_t GetRawLength() const override { return mRawLength; }
    int GetBitRate() const override { return mBitRate; }
    int GetChannels() const override { return mChannels; }
    double GetSeconds() const override { return mSeconds; }

private:
    int mBitRate = 0;
    int mChannels = 0;
    double mSeconds = 0.0;
    uint64_t mRawLength = 0;
    std::unique_ptr<OggVorbis_File> mDecoder; // set while a stream is open
    unsigned mPosition = 0;                    // the byte offset the decoder is at
};

} // namespace CV50
