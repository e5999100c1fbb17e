// TOggDataSource: vorbisfile over the engine's files or over a memory copy; the Ogg builder.
#include "sound/ogg_data_source.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/file.h"
#include "sound/mem_data_source.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace CV50 {

namespace {

// The decoder's file callbacks over an open TFile (the decoder owns it once opened).
size_t qn_read_func(void* buffer, size_t size, size_t count, void* file)
{
    if (size == 0)
        return 0;
    TFile* handle = static_cast<TFile*>(file);
    const unsigned long got = handle->Read(buffer, static_cast<unsigned long>(size * count));
    // Only whole elements count; a partial one is read again next time.
    if (const unsigned long partial = got % size)
        handle->Seek(-static_cast<long>(partial), kSeekCurrent);
    return got / size;
}

int qn_seek_func(void* file, ogg_int64_t offset, int origin)
{
    const _eFileSeek from = origin == SEEK_CUR ? kSeekCurrent : origin == SEEK_END ? kSeekEnd : kSeekStart;
    static_cast<TFile*>(file)->Seek(static_cast<long>(static_cast<int32_t>(offset)), from);
    return 0;
}

int qn_close_func(void* file)
{
    delete static_cast<TFile*>(file);
    return 0;
}

long qn_tell_func(void* file)
{
    return static_cast<TFile*>(file)->Tell();
}

// The whole compressed file in memory, read by the decoder through the callbacks below.
struct TOggMem {
    explicit TOggMem(TFile& file)
    {
        file.Seek(0, kSeekEnd);
        const long size = std::max(file.Tell(), 0L);
        file.Seek(0, kSeekStart);
        mData.resize(size_t(size));
        mData.resize(file.Read(mData.data(), mData.size()));
    }

    static size_t ogg_mem_read(void* buffer, size_t size, size_t count, void* memory)
    {
        if (size == 0)
            return 0;
        TOggMem* self = static_cast<TOggMem*>(memory);
        const size_t bytes = std::min(size * count, self->mData.size() - self->mPosition) / size * size;
        if (bytes != 0)
            std::memcpy(buffer, self->mData.data() + self->mPosition, bytes);
        self->mPosition += bytes;
        return bytes / size;
    }

    static int ogg_mem_seek(void* memory, ogg_int64_t offset, int origin)
    {
        TOggMem* self = static_cast<TOggMem*>(memory);
        const int64_t low = static_cast<int32_t>(offset);
        int64_t position;
        switch (origin) {
        case SEEK_SET: position = low; break;
        case SEEK_END: position = int64_t(self->mData.size()) + low; break;
        case SEEK_CUR: position = int64_t(self->mPosition) + low; break;
        default: return -1;
        }
        self->mPosition = size_t(std::clamp<int64_t>(position, 0, int64_t(self->mData.size())));
        return 0;
    }

    static int ogg_mem_close(void* memory)
    {
        delete static_cast<TOggMem*>(memory);
        return 0;
    }

    static long ogg_mem_tell(void* memory) { return long(static_cast<TOggMem*>(memory)->mPosition); }

    std::vector<unsigned char> mData;
    size_t mPosition = 0;
};

// Each channel's weight on the left and the right when a sound of more channels than two is
// mixed down, in Vorbis's channel order: front sides to their side, the centre to both, the
// surrounds to their side at -3 dB, the low-frequency channel left out; a layout Vorbis does not
// define goes to both sides alike. Scaled so that the mix never clips.
std::vector<std::array<float, 2>> OggStereoDownmix(int channels)
{
    // L/R front, C centre, l/r surround or rear, c rear centre, E low frequency.
    static const char* const kLayouts[] = {"LCR", "LRlr", "LCRlr", "LCRlrE", "LCRlrcE", "LCRlrlrE"};
    constexpr float kHalfPower = 0.70710678f;
    const char* layout = channels >= 3 && channels <= 8 ? kLayouts[channels - 3] : nullptr;
    std::vector<std::array<float, 2>> weights;
    std::array<float, 2> sums{0, 0};
    for (int c = 0; c < channels; ++c) {
        std::array<float, 2> weight{0, 0};
        switch (layout ? layout[c] : 'C') {
        case 'L': weight = {1, 0}; break;
        case 'R': weight = {0, 1}; break;
        case 'C': weight = {kHalfPower, kHalfPower}; break;
        case 'l': weight = {kHalfPower, 0}; break;
        case 'r': weight = {0, kHalfPower}; break;
        case 'c': weight = {0.5f, 0.5f}; break;
        default: break;
        }
        weights.push_back(weight);
        sums[0] += weight[0];
        sums[1] += weight[1];
    }
    const float scale = 1.0f / std::max({sums[0], sums[1], 1.0f});
    for (std::array<float, 2>& weight : weights)
        weight = {weight[0] * scale, weight[1] * scale};
    return weights;
}

// The frames of the file decoded at a time before they are mixed down.
constexpr unsigned kOggMixFrames = 4096;

class TOggDataSourceBuilder final : public TSoundDataSourceBuilder {
public:
    std::shared_ptr<TSoundDataSource> Create(const str& name, bool stream) override
    {
        return CreateWithFault(name, stream, nullptr);
    }

    std::shared_ptr<TSoundDataSource> CreateWithFault(const str& name, bool stream, str* fault) override
    {
        auto ogg = std::make_shared<TOggDataSource>();
        if (!ogg->InitFromFile(name, stream, fault))
            return nullptr;
        if (stream)
            return ogg;
        // Short sounds are decoded once; long ones decode from the compressed copy as they play.
        if (ogg->GetSeconds() < 2.0 || TPlatform::IsEnabled(str(TPlatform::kKeepOGGUncompressed)))
            return std::make_shared<TMemDataSource>(ogg);
        return ogg;
    }
};

TOggDataSourceBuilder gOggBuilder;

} // namespace

TOggDataSource::TOggDataSource() = default;

TOggDataSource::~TOggDataSource()
{
    if (mDecoder)
        ov_clear(mDecoder.get());
}

void TOggDataSource::Register()
{
    TSoundDataSourceFactory::Register(str("ogg"), &gOggBuilder);
}

bool TOggDataSource::InitFromFile(const str& name, bool stream, str* fault)
{
    const auto fail = [&](const char* why) {
        if (fault)
            *fault = str(why);
        else
            qnWriteDbg(str("OGG file could not be opened: ") + name);
        return false;
    };
    auto decoder = std::make_unique<OggVorbis_File>();
    std::memset(decoder.get(), 0, sizeof(OggVorbis_File));
    auto file = std::make_unique<TFile>();
    // A name that leads to no file is tried with ".ogg"; one that is refused (a FIFO) is not.
    std::string refusal;
    if (!file->Open(name, kFileRead, &refusal) &&
        (!refusal.empty() || !file->Open(name + str(".ogg"), kFileRead, &refusal)))
        return fail(qnOpenFault(refusal, "missing or not opened"));

    // A decoder that opens owns its source from then on (ov_clear closes it); when opening
    // fails vorbisfile lets go of it, and it is released here.
    int opened;
    if (stream) {
        const ov_callbacks callbacks{qn_read_func, qn_seek_func, qn_close_func, qn_tell_func};
        opened = ov_open_callbacks(file.get(), decoder.get(), nullptr, 0, callbacks);
        if (opened == 0)
            file.release();
    } else {
        auto memory = std::make_unique<TOggMem>(*file);
        file.reset();
        const ov_callbacks callbacks{TOggMem::ogg_mem_read, TOggMem::ogg_mem_seek, TOggMem::ogg_mem_close,
                                     TOggMem::ogg_mem_tell};
        opened = ov_open_callbacks(memory.get(), decoder.get(), nullptr, 0, callbacks);
        if (opened == 0)
            memory.release();
    }
    if (opened != 0)
        return fail("holds no Ogg Vorbis sound, or is cut short");
    const vorbis_info* info = ov_info(decoder.get(), -1);
    const ogg_int64_t frames = ov_pcm_total(decoder.get(), -1);
    if (!info || frames < 0 || info->channels <= 0 || info->rate <= 0) {
        ov_clear(decoder.get());
        return fail("holds no Ogg Vorbis sound, or is cut short");
    }
    mName = name;
    mBitRate = int(info->rate);
    mFileChannels = info->channels;
    mChannels = std::min(mFileChannels, 2);
    if (mFileChannels > 2)
        mDownmix = OggStereoDownmix(mFileChannels);
    mSeconds = ov_time_total(decoder.get(), -1);
    mRawLength = uint64_t(frames) * uint64_t(mChannels) * 2u;
    ov_pcm_seek(decoder.get(), 0);
    mPosition = 0;
    mDecoder = std::move(decoder);
    return true;
}

unsigned TOggDataSource::Read(void* destination, unsigned offset, unsigned count)
{
    if (!mDecoder)
        return 0;
    const unsigned frameBytes = 2u * unsigned(mChannels);
    if (offset != mPosition) {
        mPosition = offset;
        // A position the stream cannot reach ends the read there.
        if (ov_pcm_seek(mDecoder.get(), ogg_int64_t(offset / frameBytes)) != 0)
            return 0;
    }
    // The decoder refuses a read shorter than one of its frames: only whole frames are asked for.
    char* out = static_cast<char*>(destination);
    const unsigned frames = count / frameBytes;
    unsigned written = 0;
    while (written < frames) {
        const unsigned got = DecodeFrames(out + size_t(written) * frameBytes, frames - written);
        if (got == 0)
            break;
        written += got;
    }
    mPosition += written * frameBytes;
    return written * frameBytes;
}

unsigned TOggDataSource::DecodeFrames(char* destination, unsigned frames)
{
    const unsigned fileFrameBytes = 2u * unsigned(mFileChannels);
    const bool mixing = !mDownmix.empty();
    frames = std::min(frames, mixing ? kOggMixFrames : (1u << 30) / fileFrameBytes);
    if (mixing)
        mFileFrames.resize(size_t(frames) * unsigned(mFileChannels));
    char* target = mixing ? reinterpret_cast<char*>(mFileFrames.data()) : destination;
    long got;
    for (;;) {
        int section = 0;
        got = ov_read(mDecoder.get(), target, int(frames * fileFrameBytes), 0, 2, 1, &section);
        if (got != OV_HOLE)
            break;
        // A damaged stretch (lost or garbled pages): the sound goes on after it.
        if (!mReportedDamage)
            qnWriteDbg(str("ERROR: OGG file is damaged; the damaged part is skipped: ") + mName);
        mReportedDamage = true;
    }
    // 0 is the end of the stream; another negative result is damage the decoder cannot get
    // past, which ends the sound there as the end would.
    if (got <= 0)
        return 0;
    const unsigned decoded = unsigned(got) / fileFrameBytes;
    if (mixing) {
        const int16_t* in = mFileFrames.data();
        for (unsigned f = 0; f < decoded; ++f) {
            float mix[2] = {0, 0};
            for (size_t c = 0; c < mDownmix.size(); ++c, ++in) {
                mix[0] += mDownmix[c][0] * float(*in);
                mix[1] += mDownmix[c][1] * float(*in);
            }
            for (int side = 0; side < 2; ++side) {
                const int16_t sample = int16_t(std::clamp(std::lround(mix[side]), -32768L, 32767L));
                std::memcpy(destination + (size_t(f) * 2 + size_t(side)) * 2, &sample, 2);
            }
        }
    }
    return decoded;
}

} // namespace CV50
