// TMusicPlayer: the music files are loaded once, up front, so a start never waits for a file.
#include "framework/music_player.h"

#include "core/debug.h"
#include "sound/sound.h"
#include "sound/sound_instance.h"

namespace {

// Loads the music files up front and plays one instance at a time. Single tracks loop by
// themselves, while a world's playlist is kept going by OnComplete, which queues another track on
// the same instance. The current playlist number tells the two modes apart: it is -1 for a single
// track.
constexpr const char* kMenuMusic = "audio/music/mainmenumusic.ogg";
constexpr const char* kMapMusic = "audio/music/mapmusic.ogg";
constexpr const char* kComicsMusic = "audio/music/comicsmusic.ogg";
constexpr const char* kFlipThePlateMusic = "audio/music/minigames/fliptheplate.ogg";
constexpr const char* kUpInTheAirMusic = "audio/music/minigames/upintheair.ogg";
constexpr const char* kHiddenObjectsMusic = "audio/music/minigames/hog.ogg";
constexpr const char* kStackerMusic = "audio/music/minigames/stacker.ogg";
constexpr const char* kSingleTracks[] = {kMenuMusic,         kMapMusic,         kComicsMusic, kFlipThePlateMusic,
                                         kUpInTheAirMusic,   kHiddenObjectsMusic, kStackerMusic};
// Indexed by eWorld, so the order must match that enum.
constexpr const char* kWorldTracks[TMusicPlayer::kPlaylists] = {
    "audio/music/pirate/pirate.ogg",       "audio/music/log_ride/log_ride.ogg",
    "audio/music/haunted_house/haunted_house.ogg", "audio/music/submarine/submarine.ogg",
    "audio/music/tree_tops/tree_tops.ogg", "audio/music/gold_mine/gold_mine.ogg"};

} // namespace

TMusicPlayer::TMusicPlayer()
{
    for (int list = 0; list < kPlaylists; ++list)
        mPlaylists[list].fill(kWorldTracks[list]);

    auto load = [this](const char* fileName) {
        std::shared_ptr<CV50::TSound> sound =
            CV50::TSound::Get(CV50::str::getFormatted("%s?-group=%d", CV50::str(fileName), int(CV50::TSound::kMusic)), true);
        // A music file that cannot be read has been named by the engine, once.
        if (!sound)
            return;
        mMusicAssets.AddAsset(CV50::str(fileName), std::move(sound), true);
    };
    for (const char* fileName : kSingleTracks)
        load(fileName);
    // Each playlist repeats one file: it is loaded once.
    for (const char* fileName : kWorldTracks)
        load(fileName);
}

TMusicPlayer::~TMusicPlayer()
{
    // Playback is stopped before the assets it plays from are released.
    MusicStop();
    mMusicAssets.Release();
}

std::shared_ptr<CV50::TSound> TMusicPlayer::Track(const char* fileName)
{
    return mMusicAssets.GetSound<CV50::TSound>(CV50::str(fileName));
}

void TMusicPlayer::SingleTrackStart(const char* fileName)
{
    MusicStop();
    // Marks that no playlist is running: OnComplete then queues nothing, and a later
    // GameMusicStart is not mistaken for the world already playing.
    mCurrentPlaylist = -1;
    if (const std::shared_ptr<CV50::TSound> sound = Track(fileName))
        mMusic = sound->Play(true, 0.0f);
}

void TMusicPlayer::MenuMusicStart() { SingleTrackStart(kMenuMusic); }
void TMusicPlayer::MapMusicStart() { SingleTrackStart(kMapMusic); }
void TMusicPlayer::ComicsMusicStart() { SingleTrackStart(kComicsMusic); }
void TMusicPlayer::FPMusicStart() { SingleTrackStart(kFlipThePlateMusic); }
void TMusicPlayer::UAMusicStart() { SingleTrackStart(kUpInTheAirMusic); }
void TMusicPlayer::HOGMusicStart() { SingleTrackStart(kHiddenObjectsMusic); }
void TMusicPlayer::STMusicStart() { SingleTrackStart(kStackerMusic); }

void TMusicPlayer::GameMusicStart(eWorld world)
{
    const int list = int(world);
    if (list < 0 || list >= kPlaylists) {
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: There is no music for world %d.", list));
        return;
    }
    // Returning to the same world leaves its music running instead of restarting the first track.
    if (list == mCurrentPlaylist)
        return;
    MusicStop();
    mCurrentPlaylist = list;
    mTrackCounter = 0;
    const std::shared_ptr<CV50::TSound> first = Track(mPlaylists[list][0]);
    // Counts the track queued next, not the one playing: track 0 starts now and track 1 is queued
    // below.
    mTrackCounter = 1;
    if (!first)
        return;
    // Not looped, unlike a single track, because the instance has to move on to its queued track.
    mMusic = first->Play(false, 0.0f);
    if (!mMusic)
        return;
    mMusic->SetCallBack(this);
    mMusic->AddNextSound(Track(mPlaylists[list][mTrackCounter % kTracks]));
}

void TMusicPlayer::OnComplete(const std::shared_ptr<CV50::TSoundInstance>& instance, bool)
{
    // A notice of an instance that was stopped may still arrive after a new start: only the
    // current world music's instance has a playlist to go on with.
    if (!instance || instance != mMusic || mCurrentPlaylist < 0)
        return;
    // The counter keeps growing and the remainder wraps it. The first notice makes it 2 and queues
    // track 2; when it reaches 5, 5 % 5 = 0 queues the first track again.
    ++mTrackCounter;
    instance->AddNextSound(Track(mPlaylists[mCurrentPlaylist][mTrackCounter % kTracks]));
}

void TMusicPlayer::MusicStop()
{
    if (!mMusic)
        return;
    // The zero times make the stop immediate, so the old music does not overlap the track a start
    // method plays next.
    mMusic->Pause(true, 0.0f);
    mMusic->Kill(0.0f);
}

void TMusicPlayer::GamePause()
{
    // The instance and playlist position are kept, so GameResume continues the same music.
    if (mMusic)
        mMusic->Pause(true, 0.0f);
}

void TMusicPlayer::GameResume()
{
    if (mMusic)
        mMusic->Pause(false, 0.0f);
}
