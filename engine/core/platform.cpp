// TPlatform: the configuration map, the facade's start-up and teardown, and its forwarding to
// the platform data.
#include "core/platform.h"

#include "assets/asset_manager.h"
#include "core/cv_init.h"
#include "core/random.h"
#include "core/task.h"
#include "fs/file.h"
#include "fs/string_table.h"
#include "platform/platform_data.h"
#include "render/loader.h"
#include "ui/window_manager.h"

#include <map>
#include <string_view>

namespace CV50 {

namespace {

// One map for the whole process, ordered by str::operator< and compared exactly. Changed on
// the main thread only.
std::map<str, str>& FacadeConfigMap()
{
    static std::map<str, str> map;
    return map;
}

// Reads the options of the command line that the engine itself understands.
void FacadeApplyCommandLine(const str& commandLine)
{
    const std::string_view text(commandLine.get_utf8(), commandLine.bytes());
    constexpr std::string_view urlOption = "-url=";
    if (const size_t url = text.find(urlOption); url != std::string_view::npos) {
        const std::string_view rest = text.substr(url + urlOption.size());
        const std::string_view address = rest.substr(0, rest.find(' '));
        TPlatform::SetConfig(str(TPlatform::kDownloadURL), str(address.data(), address.size()));
    }
    if (text.find("--stringtest") != std::string_view::npos)
        TPlatform::SetConfig(str("stringtest"), str("1"));
}

// A string file of the user or common folder: its file name begins "string" and holds ".xml".
bool FacadeIsStringFile(const str& name)
{
    std::string_view text(name.get_utf8(), name.bytes());
    text = text.substr(text.find_last_of(":/") + 1);
    return text.starts_with("string") && text.find(".xml") != std::string_view::npos;
}

} // namespace

TPlatform* TPlatform::mPlatform = nullptr;

void TPlatform::SetConfig(const str& key, const str& value)
{
    FacadeConfigMap()[key] = value;
    if (key == str(kDeveloperCode))
        DecideCheatMode();
    if (mPlatform && mPlatform->mPlatformData)
        mPlatform->mPlatformData->HandleSetConfig(key, value);
}

str TPlatform::GetConfig(const str& key, const str& defaultValue)
{
    const std::map<str, str>& map = FacadeConfigMap();
    const auto found = map.find(key);
    return found == map.end() ? defaultValue : found->second;
}

bool TPlatform::IsEnabled(const str& key)
{
    return GetConfig(key).to_int(0) != 0;
}

void TPlatform::DecideCheatMode()
{
    FacadeConfigMap()[str(kCheatMode)] = str(IsEnabled(str(kDeveloperCode)) ? "1" : "0");
}

TPlatform::TPlatform(TPlatformData* platformData, TAssetManager* assetManager, TStringTable* stringTable)
{
    DecideCheatMode();
    mPlatform = this;
    SetConfig(str("memorymax"), str::getFormatted("%d", 536870912));
    SetConfig(str(kVirtualVRAM), str::getFormatted("%d", 54525952));
    FacadeApplyCommandLine(qnGetCommandLine());
    mPlatformData = platformData;
    mAssetManager = assetManager;
    mStringTable = stringTable;

    if (mPlatformData) {
        uint32_t seed[12];
        for (int guid = 0; guid < 3; ++guid)
            GenerateGUID(seed + 4 * guid);
        mPlatformData->GetRandom().SeedArray(seed, 12);
    }
    SetConfig(str(kComputerId), qnGetComputerId());
    if (mPlatformData) {
        TFile::SetUserDataDirs(str(mPlatformData->GetUserDataDir()), str(mPlatformData->GetCommonDataDir()),
                               str(mPlatformData->GetDesktopDir()));
    }
    TFile::SetEarlyglance(IsEnabled(str(kEarlyglance)));
    TFile::ScanForResources();
    LoadStringTables();

    if (mAssetManager)
        mAssetManager->Idle();
}

TPlatform::~TPlatform()
{
    // The windows go before the tasks: the window script among them outlives its screens.
    delete mWindowManager;
    mWindowManager = nullptr;
    if (mPlatformData)
        mPlatformData->GetTaskList().DestroyAll();
    // The loader thread ends before the services it loads for; what it hands back is dropped here.
    if (TLoader* loader = TLoader::GetInstance()) {
        loader->KillThreadAndWait();
        loader->ExitRequest();
        loader->Idle();
    }
    mPlatform = nullptr;
    delete mStringTable;
    mStringTable = nullptr;
    delete mAssetManager;
    mAssetManager = nullptr;
    delete mPlatformData;
    mPlatformData = nullptr;
    FacadeConfigMap().clear();
    TFile::ShutDownFileSystem();
}

void TPlatform::LoadStringTables()
{
    if (!mStringTable)
        return;
    mStringTableLoaded = mStringTable->LoadStringTable(str("strings.xml"));
    // Translations and additions the player or an installer put beside the saved games.
    for (const char* folder : {"user:", "common:"}) {
        str cursor;
        while (TFile::GetNextFile(str(folder), &cursor, false))
            if (FacadeIsStringFile(cursor))
                mStringTable->MergeStringTable(cursor);
    }
}

TTaskList* TPlatform::GetTaskList() const
{
    return mPlatformData ? &mPlatformData->GetTaskList() : nullptr;
}

void TPlatform::AdoptTask(TTask* task)
{
    if (mPlatformData)
        mPlatformData->GetTaskList().AdoptTask(task);
    else
        delete task; // nobody could ever run or free it
}

bool TPlatform::OrphanTask(TTask* task)
{
    return mPlatformData && mPlatformData->GetTaskList().OrphanTask(task);
}

uint32_t TPlatform::Rand()
{
    return mPlatformData ? mPlatformData->GetRandom().Rand32() : 0;
}

int TPlatform::RandRange(int lo, int hi)
{
    return mPlatformData ? mPlatformData->GetRandom().RandRange(lo, hi) : lo;
}

float TPlatform::RandFloat()
{
    return mPlatformData ? mPlatformData->GetRandom().RandFloat() : 0.0f;
}

void TPlatform::GenerateGUID(uint32_t out[4])
{
    qnGenerateGUID(out);
}

unsigned TPlatform::GetTime() const
{
    return TPlatformData::GetMsSinceStart();
}

void TPlatform::Sleep(unsigned ms) const
{
    TPlatformData::Sleep(ms);
}

void TPlatform::Exit(int code)
{
    if (mPlatformData)
        mPlatformData->Exit(code);
}

bool TPlatform::IsForeground() const
{
    return mPlatformData && mPlatformData->IsForeground();
}

void TPlatform::OpenBrowser(const str& address)
{
    if (mPlatformData)
        mPlatformData->OpenBrowser(address.get_utf8());
}

} // namespace CV50
