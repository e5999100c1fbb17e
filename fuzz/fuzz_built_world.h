// The built content as a scratch resources folder the fuzz targets may write: made once per
// process in a scratch folder of its own (which the small worlds of other targets share), its
// "assets/config" a copy of the build's (small XML files) and every other folder of "assets" a
// link to the build's. A target puts its input in place of one configuration file,
// plays through the real readers over services it keeps for the whole process, and puts the
// built file back. The folder goes at the process's exit; one left by a process that died (a
// crash, a timeout) goes when the next process makes its own.
#pragma once
#include "core/platform.h"
#include "core/str.h"
#include "framework/ini.h"
#include "framework/resource_manager.h"
#include "framework/script_state.h"
#include "fs/xml.h"
#include "online/prefs_db.h"
#include "shell/user_data.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>
#include <utility>

namespace fuzzbuilt {

constexpr const char* kPrefix = "fryhaven_built_fuzz_";

// Removes the scratch folders ("<prefix><pid>_<random>") of processes that no longer run.
inline void RemoveOrphans(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0)
            continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + std::char_traits<char>::length(kPrefix), &end, 10);
        if (pid > 0 && *end == '_' && kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}

// The scratch folder "<prefix><pid>_<random>" in the temporary folder, made once: in memory
// (/dev/shm) where the machine has it and TMPDIR names no other, since the player's data lives
// there and the game syncs every commit of it (on a disk those waits took more of an input's time
// than its play). Its path outlives every static (the removal at exit reads it); the removal is
// registered before any service a target keeps (kept_services.h) is made, so those are taken down
// before the folder goes.
inline const std::filesystem::path& Scratch()
{
    static const std::filesystem::path* const scratch = [] {
        std::error_code error;
        const std::filesystem::path temp = !std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        RemoveOrphans(temp);
        std::string pattern = (temp / (kPrefix + std::to_string(getpid()) + "_XXXXXX")).string();
        const auto* made = new std::filesystem::path(mkdtemp(pattern.data()) ? pattern : "");
        atexit([] {
            std::error_code error;
            std::filesystem::remove_all(Scratch(), error);
        });
        return made;
    }();
    return *scratch;
}

// A window and sound as the tests have them, unless the caller chose others: GL on SDL's
// offscreen driver, and OpenAL's null output, which plays (and streams on the sound thread) as a
// sound card does without a sound heard.
inline void HeadlessDevices()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

// The key the preferences file is sealed with, which the game's pre-init sets before any service
// is made (a runner that keeps the player data in that file opens it as it starts), unless the
// caller chose one.
inline void SealingKey()
{
    const CV50::str key(CV50::TPlatform::kEncryptionKey);
    if (CV50::TPlatform::GetConfig(key).bytes() == 0)
        CV50::TPlatform::SetConfig(key, CV50::str("fuzzBuiltWorld"));
}

// The built content's "assets/config" folder.
inline std::filesystem::path BuiltConfig()
{
    return std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config";
}

// Links every entry of the built "assets" folder but "config" (pictures, sounds, scripts, fonts)
// into the assets folder.
inline void LinkBuiltContent(const std::filesystem::path& assets)
{
    std::filesystem::create_directories(assets);
    for (const auto& entry : std::filesystem::directory_iterator(BuiltConfig().parent_path()))
        if (entry.path().filename() != "config")
            std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
}

// The scratch folder holding "resources/assets/" as the build folder does, made once.
inline const std::filesystem::path& Root()
{
    static const bool copied = [] {
        const std::filesystem::path& made = Scratch();
        setenv("XDG_DATA_HOME", (made / "data").c_str(), 1);
        HeadlessDevices();
        SealingKey();
        const std::filesystem::path assets = made / "resources/assets";
        LinkBuiltContent(assets);
        std::filesystem::copy(BuiltConfig(), assets / "config", std::filesystem::copy_options::recursive);
        return true;
    }();
    (void)copied;
    return Scratch();
}

// The resources folder the runners take.
inline std::string Resources()
{
    return Root().string();
}

// Makes a folder of the scratch copy's "assets" a copy of the built one instead of a link to it,
// so that a target may put its input in place of a file there without touching the build's. To
// be called before the game's services start, which take the assets' files as they find them.
inline void CopyBuiltFolder(const std::string& folder)
{
    const std::filesystem::path copy = Root() / "resources/assets" / folder;
    std::error_code error;
    std::filesystem::remove(copy, error);
    std::filesystem::copy(BuiltConfig().parent_path() / folder, copy, std::filesystem::copy_options::recursive);
}

// Writes the file (a name under the assets folder; no bytes: removes it).
inline void Write(const std::filesystem::path& assets, const std::string& name, const char* bytes, size_t size)
{
    if (bytes) {
        std::ofstream(assets / name, std::ios::binary | std::ios::trunc).write(bytes, std::streamsize(size));
    } else {
        std::error_code error;
        std::filesystem::remove(assets / name, error);
    }
}

// Writes the file and rereads its document or INI table where the resource manager keeps one, so
// that a reader sees the new text whether it reads the disk or the cache. The table is read anew,
// not reloaded: a reload keeps the entries the file no longer has, so an input's sections would
// stand beside the built file's and outlive the input.
inline void Put(const std::filesystem::path& assets, const std::string& name, const char* bytes, size_t size)
{
    Write(assets, name, bytes, size);
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!resources || resources->ReloadXml(CV50::str(name)))
        return;
    if (TIni* ini = resources->GetIni(CV50::str(name)))
        *ini = TIni(ini->GetFileName());
}

inline void Put(const std::string& name, const char* bytes, size_t size)
{
    Put(Root() / "resources/assets", name, bytes, size);
}

// The resource manager's document of that name as it stood before the first input took the place
// of one; null where it keeps none, or a curve set beside it. All are copied at the first call, so
// that no later input pays for a first copy (libFuzzer reruns an input that kept blocks).
inline const CV50::TXmlDocument* BuiltDocument(const std::string& name)
{
    static const auto documents = [] {
        std::map<std::string, std::unique_ptr<CV50::TXmlDocument>> copies;
        TResourceManager* resources = TResourceManager::GetInstance();
        if (!resources)
            return copies;
        for (const auto& [entry, kind] : resources->GetCatalogue()) {
            const CV50::TXmlDocument* cached = kind == TResourceManager::kXml ? resources->GetXml(entry) : nullptr;
            if (cached && !resources->GetBSet(entry))
                copies.emplace(entry.get_utf8(), std::make_unique<CV50::TXmlDocument>(*cached));
        }
        return copies;
    }();
    const auto kept = documents.find(name);
    return kept == documents.end() ? nullptr : kept->second.get();
}

// A new player in place of the one an earlier input played with, over the same player data
// store: a player keeps every level file it has read (the level packs, the walk grids, the intro
// pictures) and the records of its plays, so that without it only a process's first input in
// place of such a file would ever be read. Where the player data lives in a preferences file,
// the player is a new profile there, so that the blackboard's values (which live in the current
// profile's scope) an earlier input left are gone too.
inline void NewPlayer()
{
    const TUserData* player = TUserData::GetInstance();
    if (!player)
        return;
    if (CV50::TPrefsDB* prefs = player->mPrefs) {
        prefs->DeleteUser(0, false);
        prefs->SetCurrentUser(0);
    }
    TUserData::Create(player->mPrefs, player->mHiscores);
}

// Runs play with a new player while the file (a name under the assets folder) holds the input
// instead of its text; a file that was missing is missing again after. The built document goes
// back into the resource manager as a copy of the one kept, which costs a fraction of reading and
// parsing the file again (a reread where the input left a curve set behind).
template <class Play>
void WithFile(const std::filesystem::path& assets, const std::string& name, uint8_t const* data, size_t size,
              Play&& play)
{
    std::ifstream in(assets / name, std::ios::binary);
    const bool existed = bool(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const CV50::TXmlDocument* built = BuiltDocument(name);
    Put(assets, name, size ? reinterpret_cast<const char*>(data) : "", size);
    NewPlayer();
    play();
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* cached = resources ? resources->GetXml(CV50::str(name)) : nullptr;
    if (built && cached && !resources->GetBSet(CV50::str(name))) {
        Write(assets, name, existed ? text.data() : nullptr, text.size());
        *cached = *built;
    } else {
        Put(assets, name, existed ? text.data() : nullptr, text.size());
    }
    // The script's garbage of this input goes now, not during a later one: an input then frees
    // as many blocks as it allocates, and libFuzzer runs its costly leak pass only on a real leak.
    if (lua_State* state = GameScriptState())
        lua_gc(state, LUA_GCCOLLECT, 0);
}

// The same in the built content.
template <class Play>
void WithFile(const std::string& name, uint8_t const* data, size_t size, Play&& play)
{
    WithFile(Root() / "resources/assets", name, data, size, std::forward<Play>(play));
}

} // namespace fuzzbuilt

// The game's services make the resources folder the working directory, and libFuzzer reads its
// seeds and writes what it finds after the first input has made them: the folders and files its
// command line names, and its artifact prefix ("./" unless given), are made absolute first, so
// that no seed is skipped and no finding is written into the scratch folder. Weak: the replay
// program holds several targets that include this.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    const auto absolute = [&here](const std::string& path) { return path.empty() ? path : (here / path).string(); };
    bool prefixed = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && arg.rfind('-', 0) != 0) {
            arg = absolute(arg);
        } else {
            for (const std::string flag : {"-artifact_prefix=", "-exact_artifact_path="})
                if (arg.rfind(flag, 0) == 0)
                    arg = flag + absolute(arg.substr(flag.size()));
            prefixed = prefixed || arg.rfind("-artifact_prefix=", 0) == 0;
        }
        args.push_back(arg);
    }
    if (!prefixed)
        args.push_back("-artifact_prefix=" + (here / "").string());
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = int(args.size());
    *argv = pointers.data();
    return 0;
}
