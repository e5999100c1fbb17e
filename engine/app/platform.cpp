// TPlatform: the facade's construction over the services, its teardown and its forwarding to
// the platform data.
#include "core/platform.h"

#include "app/cv_init.h"
#include "app/services.h"
#include "app/system_cursor.h"
#include "core/debug.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/rect.h"
#include "core/task.h"
#include "fs/file.h"
#include "model3d/silhouette.h"
#include "online/metrics_handler.h"
#include "online/post_metrics.h"
#include "render/loader.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "sound/ogg_data_source.h"
#include "text/mini_vec_draw.h"
#include "ui/screen.h"

#include <string_view>

namespace CV50 {

namespace {

// Reads the options of the command line that the engine itself understands.
void FacadeApplyCommandLine(const str& commandLine)
{
    const std::string_view text = commandLine.view();
    constexpr std::string_view urlOption = "-url=";
    if (const size_t url = text.find(urlOption); url != std::string_view::npos) {
        const std::string_view rest = text.substr(url + urlOption.size());
        const std::string_view address = rest.substr(0, rest.find(' '));
        TPlatform::SetConfig(str(TPlatform::kDownloadURL), str(address));
    }
    if (text.find("--stringtest") != std::string_view::npos)
        TPlatform::SetConfig(str("stringtest"), str("1"));
}

// A string file of the user or common folder: its file name begins "string" and holds ".xml".
bool FacadeIsStringFile(const str& name)
{
    std::string_view text = name.view();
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
    mServices->metricsPost.run = [] {
        if (IsPostMetricsEnabled(true))
            PostMetrics();
    };
    mServices->gameStates.run = [] { TGameState::Delete(); };
    mServices->platformData.reset(platformData);
    mServices->assetManager.reset(assetManager);
    mServices->stringTable.reset(stringTable);
    mServices->facade.run = [] { mPlatform = nullptr; };
    mServices->renderer.run = [] {
        TSilhouette::ReleaseStaticBuffers();
        TRenderer::ShutDown();
    };
    mServices->vectorRasteriser.run = [] { TQnMiniVecDraw::DestroyInstance(); };
    mServices->loader.run = [] {
        if (TLoader* loader = TLoader::GetInstance()) {
            loader->Stop();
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
    // The build names the program and its version. The game's name stays the one its pre-init
    // gave: the data folders are named after it, and the metrics service knows the game by it;
    // the product name stands in only when the game gave none.
    if (platformData) {
        const str product = platformData->GetProductName();
        const str version = platformData->GetVersion();
        qnWriteDbg(str::getFormatted("%s, version %s.", product, version));
        if (GetConfig(str(kGameName)).bytes() == 0)
            SetConfig(str(kGameName), product);
        SetConfig(str(kGameVersion), version);
    }
    // Sound files decode through the Ogg source from here on.
    TOggDataSource::Register();
    // The store owns the handler; it exists from here on, so the teardown deletes both.
    if ((IsEnabled(str(kEarlyglance)) || IsPostMetricsEnabled(false)) && TGameState::GetInstance())
        TGameState::RegisterHandler(new TEarlyglanceHandler);

    if (assetManager)
        assetManager->Idle();
    // Mirrored pictures flip inside their own rectangle, as older content expects.
    TTexture::SetLegacyFlip(IsEnabled(str("noflipcenter")));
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

bool TPlatform::OpenBrowser(const str& address)
{
    TPlatformData* data = GetPlatformData();
    return data && data->OpenBrowser(address.get_utf8());
}

void TPlatform::SetDisplay(unsigned width, unsigned height, bool fullscreen, bool letterbox, int antiAlias)
{
    TRenderer* renderer = TRenderer::GetInstance();
    // Textures are made again for a new context: the loader looks at its queue afresh.
    if (TLoader* loader = TLoader::GetInstance())
        loader->SetDirty();
    if (TWindowManager* windows = GetWindowManager(); windows && !windows->GetScreen()) {
        auto* screen = new TScreen;
        windows->SetScreen(screen);
        screen->SetWindowSize(width, height);
    }
    if (TPlatformData* data = GetPlatformData())
        data->SetDisplay(width, height, fullscreen, letterbox, antiAlias);
    if (renderer) {
        renderer->SetOption(str("initcache"), str("1"));
        renderer->SetOption(str("width"), str::getFormatted("%d", int(width)));
        renderer->SetOption(str("height"), str::getFormatted("%d", int(height)));
        renderer->PopClippingRectangle();
        renderer->PushClippingRectangle(TURect(0, 0, width, height));
    }
    TQnMiniVecDraw::GetInstance();
}

void TPlatform::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen, bool* letterbox,
                           int* antiAlias) const
{
    if (TPlatformData* data = GetPlatformData())
        data->GetDisplay(width, height, fullscreen, letterbox, antiAlias);
}

bool TPlatform::IsWindowedOK() const
{
    TPlatformData* data = GetPlatformData();
    return data && data->IsWindowedOK();
}

bool TPlatform::IsFullscreen() const
{
    TPlatformData* data = GetPlatformData();
    return data && data->IsFullscreen();
}

bool TPlatform::IsLetterbox() const
{
    TPlatformData* data = GetPlatformData();
    return data && data->IsLetterbox();
}

bool TPlatform::SetFullscreen(bool fullscreen)
{
    TPlatformData* data = GetPlatformData();
    return data && data->SetFullscreen(fullscreen);
}

bool TPlatform::SetLetterbox(bool letterbox)
{
    TPlatformData* data = GetPlatformData();
    return data && data->SetLetterbox(letterbox);
}

void TPlatform::SetCursor(const std::shared_ptr<TTexture>& texture, const TPoint& hotSpot)
{
    // Loaded by the loader thread while it runs, else here (a failed picture is tried again).
    if (texture && texture->GetLoadState() != TAsset::kLoaded) {
        texture->SetLoadState(TAsset::kNotLoaded);
        TLoader::LoadNow(*texture);
    }
    if (TPlatformData* data = GetPlatformData())
        data->SetCursor(texture, hotSpot);
}

int TPlatform::GetCursorMode() const
{
    TPlatformData* data = GetPlatformData();
    return data ? data->GetCursorMode() : 0;
}

bool TPlatform::StringToClipboard(const str& text)
{
    TPlatformData* data = GetPlatformData();
    return data && data->StringToClipboard(text);
}

str TPlatform::StringFromClipboard()
{
    TPlatformData* data = GetPlatformData();
    return data ? data->StringFromClipboard() : str();
}

void TPlatform::RegisterFiles()
{
    const str name("__systemcursor__.png");
    if (!TFile::Exists(name))
        TFile::AddMemoryFile(name, kSystemCursorPng, kSystemCursorPngSize);
}

} // namespace CV50
