// qnCVInit: engine pre-initialisation, the settings file and the command line.
#include "app/cv_init.h"

#include "core/debug.h"
#include "core/platform.h"
#include "core/thread_id.h"
#include "fs/file.h"
#include "fs/xml.h"
#include "platform/platform_data.h"

#include <string>
#include <string_view>

namespace CV50 {

namespace {

str& CvInitCommandLine()
{
    static str commandLine;
    return commandLine;
}

} // namespace

void qnCVInit(int argc, const char* const* argv)
{
    qnSetThreadId();
    qnPlatformEarlySetup();
    // Without the resources folder there is no settings file to look for: the run ends on the
    // missing folder, in one line.
    if (!TPlatformData::GetResourcesFolder().empty())
        qnReadSettings(str("::assets/settings.xml"));
    qnSetCommandLine(argc, argv);
}

void qnSetCommandLine(int argc, const char* const* argv)
{
    constexpr std::string_view developerOption = "-developer=";
    str joined;
    for (int i = 0; i < argc && argv && argv[i]; ++i) {
        if (i > 0)
            joined += str(" ");
        joined += str(argv[i]);
        const std::string_view argument(argv[i]);
        if (const size_t at = argument.find(developerOption); at != std::string_view::npos) {
            const std::string_view code = argument.substr(at + developerOption.size());
            TPlatform::SetConfig(str(TPlatform::kDeveloperCode), str(code.data(), code.size()));
        }
    }
    CvInitCommandLine() = joined;
}

str qnGetCommandLine()
{
    return CvInitCommandLine();
}

bool qnReadSettings(const str& resourceName)
{
    TFile file;
    std::string refusal;
    if (!file.Open(resourceName, kFileRead, &refusal)) {
        qnWriteDbg(str::getFormatted("ERROR: Settings file %s %s; using the default settings.", resourceName,
                                     str(qnOpenFault(refusal, "not found"))));
        return false;
    }
    if (file.Size() < 1) {
        qnWriteDbg(str::getFormatted("ERROR: Settings file %s is empty; using the default settings.", resourceName));
        return false;
    }
    // A file that is not well-formed is reported by the XML loading itself.
    TXmlDocument settings(resourceName.get_utf8());
    if (!settings.LoadFile(&file, TIXML_ENCODING_UTF8))
        return false;

    TPlatform::DecideCheatMode();
    const TiXmlElement* root = settings.RootElement();
    for (const TiXmlElement* entry = root ? root->FirstChildElement() : nullptr; entry;
         entry = entry->NextSiblingElement()) {
        const char* text = entry->GetText();
        TPlatform::SetConfig(str(entry->Value()), str(text ? text : ""));
    }
    return true;
}

} // namespace CV50
