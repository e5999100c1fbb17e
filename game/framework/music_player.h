// TMusicPlayer: the game's music. A screen's track loops on its own; a world's music is a
// playlist of five tracks played on one instance that always has the next track queued, so it
// never runs out and never leaves a gap. Every start stops the music before it at once.
#pragma once
#include "assets/asset_map.h"
#include "core/str.h"
#include "sound/sound_callback.h"

#include <array>
#include <memory>

namespace CV50 {
class TSoundInstance;
}

// The worlds from 0 (the pirate ship) to 5 (the gold mine).
enum eWorld { kWorld1 = 0, kWorld2, kWorld3, kWorld4, kWorld5, kWorld6 };

class TMusicPlayer : public CV50::TSoundCallBack {
public:
    static constexpr int kPlaylists = 6;
    static constexpr int kTracks = 5;

    // Loads every music file; a missing one is an error and its track stays silent.
    TMusicPlayer();
    ~TMusicPlayer() override;

    void MenuMusicStart();
    void MapMusicStart();
    void ComicsMusicStart();
    void FPMusicStart();
    void UAMusicStart();
    void HOGMusicStart();
    void STMusicStart();
    // Starts the world's playlist; the world playing already just goes on.
    void GameMusicStart(eWorld world);
    void MusicStop();
    void GamePause();
    void GameResume();

    // Queues one more track each time the current instance moves on to its next one.
    void OnComplete(const std::shared_ptr<CV50::TSoundInstance>& instance, bool playedToEnd) override;

    const std::shared_ptr<CV50::TSoundInstance>& GetMusic() const { return mMusic; }
    int GetCurrentPlaylist() const { return mCurrentPlaylist; }
    int GetTrackCounter() const { return mTrackCounter; }

private:
    void SingleTrackStart(const char* fileName);
    std::shared_ptr<CV50::TSound> Track(const char* fileName);

    std::shared_ptr<CV50::TSoundInstance> mMusic;
    std::array<std::array<const char*, kTracks>, kPlaylists> mPlaylists;
    int mCurrentPlaylist = -1;
    int mTrackCounter = 0;
    CV50::TAssetMap mMusicAssets;
};
