// TSoundDataSourceFactory: data sources by file extension.
#include "sound/sound_data_source.h"

#include "fs/file.h"

#include <string_view>

namespace CV50 {

// Maps file extensions to builders and picks one for a sound name. The map is created on first
// use, so a builder can register at any point of start-up. Searches that try one extension after
// another follow the map's key order, not the order of registration.
std::map<str, TSoundDataSourceBuilder*>& TSoundDataSourceFactory::BuilderMap()
{
    static std::map<str, TSoundDataSourceBuilder*> builders;
    return builders;
}

void TSoundDataSourceFactory::Register(const str& extension, TSoundDataSourceBuilder* builder)
{
    BuilderMap()[extension] = builder;
}

std::shared_ptr<TSoundDataSource> TSoundDataSourceFactory::Create(const str& name, bool stream, str* fault)
{
    // A builder that fails without telling why still leaves a fault to name.
    const auto build = [&](TSoundDataSourceBuilder* builder) {
        std::shared_ptr<TSoundDataSource> source = builder->CreateWithFault(name, stream, fault);
        // Only an empty fault is filled, so the caller should pass in an empty string.
        if (!source && fault && fault->bytes() == 0)
            *fault = str("holds no sound its builder reads");
        return source;
    };
    const std::map<str, TSoundDataSourceBuilder*>& builders = BuilderMap();
    const std::string_view text(name.get_utf8(), size_t(name.bytes()));
    // Only the text after the last dot counts: "a.b.ogg" looks up "ogg". An ending without a
    // builder falls through to the search below, while a builder that is found has the final word,
    // even when it fails.
    if (const size_t dot = text.rfind('.'); dot != std::string_view::npos) {
        const std::string_view extension = text.substr(dot + 1);
        const auto own = builders.find(str(extension.data(), extension.size()));
        if (own != builders.end())
            return build(own->second);
    }
    for (const auto& [extension, builder] : builders)
        if (TFile::Exists(name + str(".") + extension))
            return build(builder);
    return nullptr;
}

str TSoundDataSourceFactory::FindSoundFile(const str& name)
{
    if (TFile::Exists(name))
        return name;
    for (const auto& entry : BuilderMap()) {
        const str candidate = name + str(".") + entry.first;
        if (TFile::Exists(candidate))
            return candidate;
    }
    return str();
}

} // namespace CV50
