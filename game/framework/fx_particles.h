// The one-sprite particle effects that the restaurant objects scatter around, each driven by a
// curve file played once from its start and removed when the curves are complete:
// TFHFXParticle (any texture, moved, turned, scaled and faded), TFHFXColoredParticle (the same,
// tinted and additive), TFHFXHippieHeart (the animated heart), TFHFXNoise (a noise or heart
// drifting away, mirrored on the left side), TFHFXNote (a jukebox note with a random drift) and
// TFHFXSnowflake (a frosty spark thrown out at an angle). They run on the game timer.
#pragma once
#include "core/color.h"
#include "core/random.h"
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"

#include <memory>

class TBezierFunctionUnion;
namespace CV50 {
class TSprite;
}

class TFHFXEffect {
public:
    // Deletes the curves and takes the sprite out of the sprite holder.
    virtual ~TFHFXEffect();
    TFHFXEffect(const TFHFXEffect&) = delete;
    TFHFXEffect& operator=(const TFHFXEffect&) = delete;

    // One frame: advances the curves, places the sprite, asks for removal once complete.
    virtual void Update();
    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }

protected:
    explicit TFHFXEffect(const CV50::str& curveFile);
    // The curve's value now, or the fallback when the file lacks it.
    float Curve(const char* name, float fallback) const;
    // Puts the sprite into the sprite holder.
    void Show();
    virtual void Place(float dt) = 0;
    virtual void RequestRemoval() = 0;

    std::shared_ptr<CV50::TSprite> mSprite;
    std::unique_ptr<TBezierFunctionUnion> mCurves;
};

// An effect of class T's registry: T's constructor registers it (only there is it a T).
template <class T>
class TFHFXRegistered : public TFHFXEffect {
protected:
    using TFHFXEffect::TFHFXEffect;
    void Register() { TStorage<T>::Add(static_cast<T*>(this)); }
    void RequestRemoval() override { TStorage<T>::RequestRemove(static_cast<T*>(this)); }
};

// The placement shared by the plain and the coloured particle: offsets, rotation, scales
// (a missing or negative one falls back to "scale" when that is positive, else 1) and alpha.
void PlaceParticle(CV50::TSprite& sprite, const CV50::TVec2& position, float offX, float offY, float alpha,
                   float rotation, float scale, float scaleX, float scaleY);

class TFHFXParticle : public TFHFXRegistered<TFHFXParticle> {
public:
    TFHFXParticle(const CV50::TVec2& position, const CV50::str& texture, const CV50::str& curveFile);

private:
    void Place(float dt) override;
    CV50::TVec2 mPosition;
};

class TFHFXColoredParticle : public TFHFXRegistered<TFHFXColoredParticle> {
public:
    TFHFXColoredParticle(const CV50::TVec2& position, const CV50::str& texture, const CV50::str& curveFile,
                         const CV50::TColor& color, int layer);

private:
    void Place(float dt) override;
    CV50::TVec2 mPosition;
};

class TFHFXHippieHeart : public TFHFXRegistered<TFHFXHippieHeart> {
public:
    TFHFXHippieHeart(const CV50::TVec2& position, const CV50::str& curveFile);

private:
    void Place(float dt) override;
    CV50::TVec2 mPosition;
};

class TFHFXNoise : public TFHFXRegistered<TFHFXNoise> {
public:
    // side false runs the offsets the other way (and mirrors a heart); heart picks the heart
    // picture instead of the noise.
    TFHFXNoise(const CV50::TVec2& position, bool side, bool heart, float velocityX, float velocityY);

private:
    void Place(float dt) override;
    float mVelocityX;
    float mVelocityY;
    int mSide;
    CV50::TVec2 mPosition;
};

class TFHFXNote : public TFHFXRegistered<TFHFXNote> {
public:
    TFHFXNote();
    // Pixels per second, in (-40, 40).
    float GetDrift() const { return mDrift; }

private:
    void Place(float dt) override;
    float mDrift = 0.0f;
    CV50::TRandom mRandom;
    float mElapsed = 0.0f;
};

class TFHFXSnowflake : public TFHFXRegistered<TFHFXSnowflake> {
public:
    TFHFXSnowflake(const CV50::TVec2& position, float angle);

private:
    void Place(float dt) override;
    CV50::TVec2 mPosition;
    float mAngle;
};
