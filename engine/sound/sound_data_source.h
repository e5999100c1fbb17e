// TSoundDataSource: a sound's decoded samples, 16-bit signed little-endian PCM with all channels
// interleaved, read at any byte offset. TSoundDataSourceBuilder and TSoundDataSourceFactory:
// the builders of data sources by file extension, consulted when a sound asset loads.
#pragma once
#include "core/str.h"

#include <cstdint>
#include <map>
#include <memory>

namespace CV50 {

class TSoundDataSource {
public:
    virtual ~TSoundDataSource() = default;

    // Copies up to count bytes of the decoded stream from the byte offset; returns the bytes
    // written (fewer at the end of the data).
    virtual unsigned Read(void* destination, unsigned offset, unsigned count) = 0;
    // The length of the decoded stream in bytes.
    virtual uint64_t GetRawLength() const = 0;
    // The sample rate in Hz.
    virtual int GetBitRate() const = 0;
    virtual int GetChannels() const = 0;
    virtual double GetSeconds() const = 0;
};

class TSoundDataSourceBuilder {
public:
    // The data source of the named file, streaming from it or held in memory; null on failure.
    virtual std::shared_ptr<TSoundDataSource> Create(const str& name, bool stream) = 0;
    virtual ~TSoundDataSourceBuilder() = default;
    // Create, with why it failed put into *fault when given instead of the builder's own line.
    // The factory calls this one; a builder that can tell its fault overrides it, any other
    // builds through Create and leaves the fault empty.
    virtual std::shared_ptr<TSoundDataSource> CreateWithFault(const str& name, bool stream, str* /*fault*/)
    {
        return Create(name, stream);
    }
};

class TSoundDataSourceFactory {
public:
    // Stores the builder (not owned) under the extension, replacing an earlier one.
    static void Register(const str& extension, TSoundDataSourceBuilder* builder);
    // The builder of the name's own extension when it is registered; otherwise the builder of
    // the first registered extension with which the file exists (given the name unchanged);
    // otherwise null. Why the builder failed goes into *fault when given (CreateWithFault; a
    // builder that tells nothing leaves a fault of the factory's own words).
    static std::shared_ptr<TSoundDataSource> Create(const str& name, bool stream, str* fault = nullptr);
    // The name when that file exists, else the name with the first registered extension that
    // exists, else "".
    static str FindSoundFile(const str& name);

private:
    static std::map<str, TSoundDataSourceBuilder*>& BuilderMap();
};

} // namespace CV50
