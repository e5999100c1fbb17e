// TSoundPlayer: the game's sound effects, one TExtendedSound for each element of
// "config/sounds.xml", played by the file name its "path" gives. Voice-over lines (names
// containing "audio/vo/") are skipped while the player has voice-over off.
#pragma once
#include "core/str.h"

#include <map>
#include <memory>

class TExtendedSound;
class TiXmlDocument;
namespace CV50 {
class TClock;
}

class TSoundPlayer {
public:
    // Builds the effects of the document; the delays between plays run on the clock (empty:
    // the platform's time). A document without a "sounds" root gives no effects. The files are
    // read by the asset loader in the background, or when first played without one.
    explicit TSoundPlayer(const TiXmlDocument* sounds, std::shared_ptr<CV50::TClock> delayClock = {});
    virtual ~TSoundPlayer();

    void PlaySoundW(const CV50::str& name);
    void StopSound(const CV50::str& name);
    void GamePause();
    void GameResume();
    void UpdateSoundQueues();

    // The effect played under the name, or null.
    TExtendedSound* Find(const CV50::str& name) const;

private:
    std::map<CV50::str, std::unique_ptr<TExtendedSound>> mSounds;
};
