// TMemDataSource: a sound decoded completely into memory at load, played by copying bytes.
#pragma once
#include "sound/sound_data_source.h"

#include <vector>

namespace CV50 {

class TMemDataSource final : public TSoundDataSource {
public:
    // Decodes the whole of the source (from offset 0) and keeps its format and duration.
    explicit TMemDataSource(const std::shared_ptr<TSoundDataSource>& source);

    unsigned Read(void* destination, unsigned offset, unsigned count) override;
    uint64_t GetRawLength() const override { return mData.size(); }
    int GetBitRate() const override { return mBitRate; }
    int GetChannels() const override { return mChannels; }
    double GetSeconds() const override { return mSeconds; }

private:
    std::vector<unsigned char> mData;
    int mChannels = 0;
    int mBitRate = 0;
    double mSeconds = 0.0;
};

} // namespace CV50
