// TFlashHost: shows a movie file over the game. This platform has no movie player, so the
// installed player's major version is 0 and no movie ever starts: Start answers false and the
// host shows nothing, which every caller already handles (the game goes on without the movie).
#pragma once
#include "core/str.h"

#include <set>

namespace CV50 {

class TFlashHost {
public:
    explicit TFlashHost(str movie);
    ~TFlashHost();
    TFlashHost(const TFlashHost&) = delete;
    TFlashHost& operator=(const TFlashHost&) = delete;

    // True when the movie is shown: it needs the movie file and a player of at least major
    // version 6 (with translated variables) or 4, or the "flashmajorversion" setting if larger.
    bool Start(bool loop, bool translate, bool allowInput);
    void Stop();
    bool IsPlaying() const { return mShowing; }
    bool IsReady() const { return mShowing; }
    str GetVariable(str name, str defaultValue) const;
    void SetVariable(str name, str value);

    // The installed movie player's major version: none here.
    static unsigned GetMajorVersion() { return 0; }

private:
    // The settings named for a value that is no number.
    std::set<str> mNamedSettings;
    bool mFileExists = false;
    bool mShowing = false;
};

} // namespace CV50
