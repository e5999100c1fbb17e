// Fuzz target: the engine's settings file, which a player or a modder may edit: read at start
// into the configuration ("::assets/settings.xml", every child of its root an entry) before the
// game's pre-initialisation sets its own entries, each of the engine's switches then read as the
// engine reads them, and read again by the hiscore service made over that configuration
// ("settings.xml": its language and its default error text). Each input starts with every entry
// read here empty, which the engine reads as it reads an absent one: nothing an earlier input set
// is read. No crash, no hang.
#include "app/cv_init.h"
#include "core/platform.h"
#include "fs/file.h"
#include "online/qn_hiscores.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>

namespace {

// The switches and texts of the configuration the engine reads.
const char* const kKeys[] = {
    CV50::TPlatform::kFixDrawSprite,   CV50::TPlatform::kVsyncWindowedMode, CV50::TPlatform::kLegacyTextureDrawFlipAroundImageCenter,
    CV50::TPlatform::kScriptJITDisable, CV50::TPlatform::kCmdLineApp,     CV50::TPlatform::kSoftwareTextureCulling,
    CV50::TPlatform::kKeepOGGUncompressed, CV50::TPlatform::kVerboseDebug, CV50::TPlatform::kHiscoreAnonymous,
    CV50::TPlatform::kHiscoreLocalOnly, CV50::TPlatform::kPostMetrics,    CV50::TPlatform::kEarlyglance,
    CV50::TPlatform::kCheatMode,        CV50::TPlatform::kDeveloperCode,  CV50::TPlatform::kVirtualVRAM,
    CV50::TPlatform::kQNGameHandle,     CV50::TPlatform::kGameName,       CV50::TPlatform::kPublisherName,
    CV50::TPlatform::kGameVersion,      CV50::TPlatform::kEncryptionKey,  CV50::TPlatform::kWindowTitle,
};

} // namespace

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using CV50::str;
    if (size > UINT32_MAX)
        return 0;
    const str name("settings.xml");
    for (const char* key : kKeys)
        CV50::TPlatform::SetConfig(str(key), str());
    CV50::TFile::AddMemoryFile(name, size ? data : reinterpret_cast<const uint8_t*>(""), uint32_t(size));
    CV50::qnReadSettings(name);
    // The game's pre-initialisation, after the file: its cipher key.
    CV50::TPlatform::SetConfig(str(CV50::TPlatform::kEncryptionKey), str("fuzzSettingsKey"));
    for (const char* key : kKeys) {
        CV50::TPlatform::IsEnabled(str(key));
        CV50::TPlatform::GetConfig(str(key), str()).to_int();
    }
    {
        CV50::TQnHiscores hiscores(true);
        hiscores.GetDefaultErrorText();
        hiscores.SetProperty(CV50::TQnHiscores::kLanguage, str("fr"));
    }
    CV50::TFile::AddMemoryFile(name, nullptr, 0);
    return 0;
}
