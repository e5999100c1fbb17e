// TMemDataSource: a fully decoded sound.
#include "sound/mem_data_source.h"

#include <algorithm>
#include <cstring>

namespace CV50 {

TMemDataSource::TMemDataSource(const std::shared_ptr<TSoundDataSource>& source)
    : mChannels(source->GetChannels()), mBitRate(source->GetBitRate()), mSeconds(source->GetSeconds())
{
    // The data grows with what the decoder really delivers, up to the announced length: a
    // header that announces more than the stream holds neither reserves it nor leaves
    // undecoded bytes behind.
    constexpr unsigned kChunk = 65536;
    const uint64_t announced = std::min<uint64_t>(source->GetRawLength(), UINT32_MAX);
    while (mData.size() < announced) {
        const size_t at = mData.size();
        const unsigned want = unsigned(std::min<uint64_t>(kChunk, announced - at));
        mData.resize(at + want);
        const unsigned got = source->Read(mData.data() + at, unsigned(at), want);
        mData.resize(at + std::min(got, want));
        if (got < want)
            break;
    }
}

unsigned TMemDataSource::Read(void* destination, unsigned offset, unsigned count)
{
    if (offset >= mData.size())
        return 0;
    count = unsigned(std::min<size_t>(count, mData.size() - offset));
    if (count != 0)
        std::memcpy(destination, mData.data() + offset, count);
    return count;
}

} // namespace CV50
