// TFHMgFxStars: a particle effect that a flying picture carries along (sparkles). Stop ends
// its emission ("gActive=false" in its particle script); it asks for its removal once its
// particles are gone or its system is done. Holders keep a weak handle (GetHandle), which
// empties when the registry deletes the effect, so they never reach a removed one.
// Registered in TStorage<TFHMgFxStars>.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"

#include <memory>

class TFxSprite;

class TFHMgFxStars {
public:
    TFHMgFxStars(const CV50::str& script, int layer);
    virtual ~TFHMgFxStars();
    TFHMgFxStars(const TFHMgFxStars&) = delete;
    TFHMgFxStars& operator=(const TFHMgFxStars&) = delete;

    void SetPosition(const CV50::TVec2& position);
    void Stop();
    void Update();
    bool IsStopped() const { return mStopped; }

    // Lives exactly as long as the effect.
    std::weak_ptr<TFHMgFxStars> GetHandle() const { return mHandle; }
    // Creates an effect and gives its handle.
    static std::weak_ptr<TFHMgFxStars> Start(const CV50::str& script, int layer);

private:
    std::shared_ptr<TFxSprite> mSprite;
    bool mStopped = false;
    // Owns nothing: the registry owns the effect.
    std::shared_ptr<TFHMgFxStars> mHandle;
};

// TFHMgStarTrail: the two sparkle effects that a flying picture carries: started where it
// starts, moved with it, stopped when it goes. It keeps weak handles, so an effect its
// registry has removed is never reached.
class TFHMgStarTrail {
public:
    TFHMgStarTrail(const char* script1, const char* script2, int layer, const CV50::TVec2& at);
    ~TFHMgStarTrail();
    TFHMgStarTrail(const TFHMgStarTrail&) = delete;
    TFHMgStarTrail& operator=(const TFHMgStarTrail&) = delete;

    void Follow(const CV50::TVec2& position);
    // Empty once the registry has removed that effect.
    std::shared_ptr<TFHMgFxStars> Get(int index) const { return mStars[index == 0 ? 0 : 1].lock(); }

private:
    std::weak_ptr<TFHMgFxStars> mStars[2];
};
