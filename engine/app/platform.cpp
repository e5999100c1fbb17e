// TPlatform: the facade's construction over the services, its teardown and its forwarding to
// the platform data.
#include "core/platform.h"

#include "app/cv_init.h"
#include "app/services.h"
#include "core/random.h"
#include "core/task.h"
#include "fs/file.h"
#include "sound/ogg_data_source.h"

#include <string_view>

namespace CV50 {

namespace {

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

TPlatform::TPlatform(TPlatformData* platformData, TAssetManager* assetManager, TStringTable* stringTable)
{
    DecideCheatMode();
    mPlatform = this;
    SetConfig(str("memorymax"), str::getFormatted("%d", 536870912));
    SetConfig(str(kVirtualVRAM), str::getFormatted("%d", 54525952));
    FacadeApplyCommandLine(qnGetCommandLine());

    mServices = std::make_unique<TServices>();
    mServices->configAndFiles.run = [] {
        ClearConfig();
        TFile::ShutDownFileSystem();
    };
    mServices->platformData.reset(platformData);
    mServices->assetManager.reset(assetManager);
    mServices->stringTable.reset(stringTable);
    mServices->facade.run = [] { mPlatform = nullptr; };
    mServices->loader.run = [] {
        if (TLoader* loader = TLoader::GetInstance()) {
            loader->KillThreadAndWait();
            loader->ExitRequest();
            loader->Idle();
        }
    };
    mServices->tasks.run = [data = platformData] {
        if (data)
            data->GetTaskList().DestroyAll();
    };

    if (platformData) {
        uint32_t seed[12];
        for (int guid = 0; guid < 3; ++guid)
            GenerateGUID(seed + 4 * guid);
        platformData->GetRandom().SeedArray(seed, 12);
    }
    SetConfig(str(kComputerId), qnGetComputerId());
    if (platformData) {
        TFile::SetUserDataDirs(str(platformData->GetUserDataDir()), str(platformData->GetCommonDataDir()),
                               str(platformData->GetDesktopDir()));
    }
    TFile::SetEarlyglance(IsEnabled(str(kEarlyglance)));
    TFile::ScanForResources();
    LoadStringTables();
    // Sound files decode through the Ogg source from here on.
    TOggDataSource::Register();

    if (assetManager)
        assetManager->Idle();
}

// The services go with their owner, not through reset(): while they go, the ones still
// standing stay reachable through the facade.
TPlatform::~TPlatform() = default;

TPlatformData* TPlatform::GetPlatformData() const
{
    return mServices ? mServices->platformData.get() : nullptr;
}

TAssetManager* TPlatform::GetAssetManager() const
{
    return mServices ? mServices->assetManager.get() : nullptr;
}

TStringTable* TPlatform::GetStringTable() const
{
    return mServices ? mServices->stringTable.get() : nullptr;
}

void TPlatform::AdoptWindowManager(TWindowManager* manager)
{
    mServices->windowManager.reset(manager);
}

TWindowManager* TPlatform::GetWindowManager() const
{
    return mServices ? mServices->windowManager.get() : nullptr;
}

void TPlatform::AdoptSoundManager(TSoundManager* manager)
{
    mServices->soundManager.reset(manager);
}

TSoundManager* TPlatform::GetSoundManager() const
{
    return mServices ? mServices->soundManager.get() : nullptr;
}

void TPlatform::ForwardConfig(const str& key, const str& value)
{
    if (TPlatformData* data = GetPlatformData())
        data->HandleSetConfig(key, value);
}

void TPlatform::LoadStringTables()
{
    TStringTable* strings = GetStringTable();
    if (!strings)
        return;
    mStringTableLoaded = strings->LoadStringTable(str("strings.xml"));
    // Translations and additions the player or an installer put beside the saved games.
    for (const char* folder : {"user:", "common:"}) {
        str cursor;
        while (TFile::GetNextFile(str(folder), &cursor, false))
            if (FacadeIsStringFile(cursor))
                strings->MergeStringTable(cursor);
    }
}

TTaskList* TPlatform::GetTaskList() const
{
    TPlatformData* data = GetPlatformData();
    return data ? &data->GetTaskList() : nullptr;
}

void TPlatform::AdoptTask(TTask* task)
{
    if (TTaskList* tasks = GetTaskList())
        tasks->AdoptTask(task);
    else
        delete task; // nobody could ever run or free it
}

bool TPlatform::OrphanTask(TTask* task)
{
    TTaskList* tasks = GetTaskList();
    return tasks && tasks->OrphanTask(task);
}

uint32_t TPlatform::Rand()
{
    TPlatformData* data = GetPlatformData();
    return data ? data->GetRandom().Rand32() : 0;
}

int TPlatform::RandRange(int lo, int hi)
{
    TPlatformData* data = GetPlatformData();
    return data ? data->GetRandom().RandRange(lo, hi) : lo;
}

float TPlatform::RandFloat()
{
    TPlatformData* data = GetPlatformData();
    return data ? data->GetRandom().RandFloat() : 0.0f;
}

void TPlatform::Exit(int code)
{
    if (TPlatformData* data = GetPlatformData())
        data->Exit(code);
}

bool TPlatform::IsForeground() const
{
    TPlatformData* data = GetPlatformData();
    return data && data->IsForeground();
}

void TPlatform::OpenBrowser(const str& address)
{
    if (TPlatformData* data = GetPlatformData())
        data->OpenBrowser(address.get_utf8());
}

} // namespace CV50
