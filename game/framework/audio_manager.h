// TAudioManager: the game's one audio front. It plays every screen's and world's music through
// its music player and every named sound effect through its sound player, pauses and resumes
// all game audio together, and publishes "PlaySound", "GamePauseSound", "GameResumeSound" and
// "IsGameSoundPaused" to the window manager's script while it lives.
#pragma once
#include "core/str.h"
#include "framework/music_player.h"
#include "script/lua_bind.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class TSoundPlayer;
namespace CV50 {
class TClock;
}

class TAudioManager : public CV50::TLuaBindable {
public:
    // Replaces any audio manager with a new one. The sound effects' delays run on the clock
    // (empty: the platform's time).
    static TAudioManager* Create(std::shared_ptr<CV50::TClock> delayClock = {});
    static void Delete();
    static TAudioManager* GetInstance() { return gAM; }

    ~TAudioManager() override;

    void PlaySoundW(const CV50::str& name);
    // Hears the name of every sound effect played from now on (a headless run records them);
    // empty stops it.
    void SetPlayListener(std::function<void(const CV50::str&)> listener) { mPlayListener = std::move(listener); }
    void StopSound(const CV50::str& name);
    void PlayMenuMusic() { mMusicPlayer->MenuMusicStart(); }
    void PlayMapMusic() { mMusicPlayer->MapMusicStart(); }
    void PlayComicsMusic() { mMusicPlayer->ComicsMusicStart(); }
    void PlayFPMusic() { mMusicPlayer->FPMusicStart(); }
    void PlayUAMusic() { mMusicPlayer->UAMusicStart(); }
    void PlayHOGMusic() { mMusicPlayer->HOGMusicStart(); }
    void PlaySTMusic() { mMusicPlayer->STMusicStart(); }
    void PlayGameMusic(eWorld world) { mMusicPlayer->GameMusicStart(world); }
    void GamePauseSound();
    void GameResumeSound();
    bool IsGameSoundPaused() const { return mGameSoundPaused; }

    // Forgets finished effect voices, at most once every 10 s; runs before every effect play.
    static void UpdateSoundQueues();

    TMusicPlayer& GetMusicPlayer() { return *mMusicPlayer; }
    TSoundPlayer& GetSoundPlayer() { return *mSoundPlayer; }

private:
    explicit TAudioManager(std::shared_ptr<CV50::TClock> delayClock);
    // In audio_manager_lua.cpp.
    void PublishLua();
    void UnpublishLua();

    static inline TAudioManager* gAM = nullptr;
    std::unique_ptr<TMusicPlayer> mMusicPlayer;
    std::unique_ptr<TSoundPlayer> mSoundPlayer;
    uint32_t mLastQueueUpdate = 0;
    bool mGameSoundPaused = false;
    std::function<void(const CV50::str&)> mPlayListener;
};
