// The particle effects. Curves missing from a file fall back to the defaults of each effect,
// which decide whether it shows: a noise or snowflake without "scale" is drawn at scale 0.
#include "framework/fx_particles.h"

#include "core/mat.h"
#include "core/platform.h"
#include "framework/bezier_function_union.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <cmath>

namespace {
constexpr int kParticleLayer = 1000;
constexpr int kCustomerLayer = 900;
constexpr int kSnowflakeLayer = 100;
constexpr float kNoteDrift = 40.0f;
// The world whose notes follow a curve file of their own, see NoteCurveFile.
constexpr int kTreeTopsWorld = 5;
} // namespace

TFHFXEffect::TFHFXEffect(const CV50::str& curveFile) : mCurves(fx::StartCurves(curveFile)) {}

TFHFXEffect::~TFHFXEffect()
{
    // The sprite is created by the derived constructors, not by this class, so it may still be
    // null here.
    if (mSprite)
        fx::RemoveSprite(mSprite);
}

// The fallback serves both cases, no curve file at all and a file without this curve, so callers
// need not tell them apart.
float TFHFXEffect::Curve(const char* name, float fallback) const
{
    return mCurves ? mCurves->getValue(CV50::str(name), fallback) : fallback;
}

void TFHFXEffect::Show()
{
    // Derived constructors call this last, once mSprite exists and its draw settings are made.
    fx::AddSprite(mSprite);
}

// The frame shared by the particle effects: the curves move on first, then the derived Place reads
// them and writes the sprite, then the end is checked. An effect without curves is placed once
// with its fallbacks and asks for removal on its first update.
void TFHFXEffect::Update()
{
    const float dt = fx::GameTick();
    if (mCurves)
        mCurves->Advance(dt);
    Place(dt);
    if (!mCurves || mCurves->IsComplete())
        RequestRemoval();
}

void PlaceParticle(CV50::TSprite& sprite, const CV50::TVec2& position, float offX, float offY, float alpha,
                   float rotation, float scale, float scaleX, float scaleY)
{
    // Callers pass -1 for a missing scale curve. With scale 0.5, no scale_x and a scale_y of 2,
    // the picture is drawn at (0.5, 2). A scale of 0 also gives 1 here, so a picture that must
    // shrink to nothing needs scale_x and scale_y at 0, which pass the negative tests below.
    const float fallback = scale > 0.0f ? scale : 1.0f;
    if (scaleX < 0.0f)
        scaleX = fallback;
    if (scaleY < 0.0f)
        scaleY = fallback;
    sprite.GetDrawSpec().mMatrix = fx::Transform(scaleX, scaleY, rotation, position + CV50::TVec2(offX, offY));
    sprite.GetDrawSpec().mAlpha = alpha;
}

TFHFXParticle::TFHFXParticle(const CV50::TVec2& position, const CV50::str& texture, const CV50::str& curveFile)
    : TFHFXRegistered(curveFile), mPosition(position)
{
    Register();
    mSprite = CV50::TSprite::Create(kParticleLayer, fx::Texture(texture, false));
    Show();
}

void TFHFXParticle::Place(float)
{
    // Alpha falls back to 1, so a particle whose file has no "alpha" shows fully opaque.
    PlaceParticle(*mSprite, mPosition, Curve("off_x", 0.0f), Curve("off_y", 0.0f), Curve("alpha", 1.0f),
                  Curve("rotation", 0.0f), Curve("scale", -1.0f), Curve("scale_x", -1.0f), Curve("scale_y", -1.0f));
}

TFHFXColoredParticle::TFHFXColoredParticle(const CV50::TVec2& position, const CV50::str& texture,
                                           const CV50::str& curveFile, const CV50::TColor& color, int layer)
    : TFHFXRegistered(curveFile), mPosition(position)
{
    Register();
    mSprite = CV50::TSprite::Create(layer, fx::Texture(texture, false));
    mSprite->GetDrawSpec().mColor = color;
    mSprite->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    Show();
}

void TFHFXColoredParticle::Place(float)
{
    // Unlike TFHFXParticle, a missing "alpha" gives 0 here, which leaves the particle invisible.
    PlaceParticle(*mSprite, mPosition, Curve("off_x", 0.0f), Curve("off_y", 0.0f), Curve("alpha", 0.0f),
                  Curve("rotation", 0.0f), Curve("scale", -1.0f), Curve("scale_x", -1.0f), Curve("scale_y", -1.0f));
}

TFHFXHippieHeart::TFHFXHippieHeart(const CV50::TVec2& position, const CV50::str& curveFile)
    : TFHFXRegistered(curveFile), mPosition(position)
{
    Register();
    std::shared_ptr<CV50::TAnimatedSprite> heart = CV50::TAnimatedSprite::Create(kCustomerLayer);
    // On the game timer's clock the heart's animation keeps step with its curves, which advance by
    // the game tick.
    if (TUtils* utils = TUtils::GetInstance())
        heart->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    if (TResourceManager* resources = TResourceManager::GetInstance())
        heart->SetTexture(resources->GetAnimTexture(CV50::str("customers/heart"), false));
    heart->Play(CV50::str("main"));
    heart->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    mSprite = heart;
    // Sets the position and alpha before the sprite is shown, so it is not drawn at the origin
    // first. A virtual call in a constructor reaches this class's own Place.
    Place(0.0f);
    Show();
}

void TFHFXHippieHeart::Place(float)
{
    mSprite->GetDrawSpec().mAlpha = Curve("alpha", 0.0f);
    // Only the translation row is written; the rest of the matrix stays as the sprite was created.
    mSprite->GetDrawSpec().mMatrix.m[2][0] = mPosition.x + Curve("off_x", 0.0f);
    mSprite->GetDrawSpec().mMatrix.m[2][1] = mPosition.y + Curve("off_y", 0.0f);
}

TFHFXNoise::TFHFXNoise(const CV50::TVec2& position, bool side, bool heart, float velocityX, float velocityY)
    : TFHFXRegistered(CV50::str("config/curves/fx_noise.xml")), mVelocityX(velocityX), mVelocityY(velocityY),
      mSide(side ? 1 : -1), mPosition(position)
{
    Register();
    mSprite = CV50::TSprite::Create(kCustomerLayer,
                                    fx::Texture(CV50::str(heart ? "customers/hippie_heart" : "customers/noise"), false));
    // A factor of -1 turns the picture half a turn; the mirror makes that a left-right mirror.
    if (mSide < 0 && heart)
        mSprite->GetDrawSpec().mFlags |= CV50::kDrawMirrorY;
    // A tick of 0 places the picture without moving mPosition by the velocity.
    Place(0.0f);
    mSprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    Show();
}

void TFHFXNoise::Place(float dt)
{
    // The side flips both axes: for side -1 a curve offset of (10, -20) becomes (-10, 20). The
    // velocity is not flipped, so the caller must give it the right sign.
    const float side = float(mSide);
    const float offX = Curve("off_x", 0.0f) * side;
    const float offY = Curve("off_y", 0.0f) * side;
    const float scale = Curve("scale", 0.0f) * side;
    // The velocity adds up in mPosition from frame to frame, while the curve offsets are read
    // afresh and put on top only for drawing.
    mPosition.x += mVelocityX * dt;
    mPosition.y += mVelocityY * dt;
    mSprite->GetDrawSpec().mMatrix = fx::Transform(scale, scale, 0.0f, mPosition + CV50::TVec2(offX, offY));
    mSprite->GetDrawSpec().mAlpha = Curve("alpha", 0.0f);
}

namespace {
// A free function because the name is needed for the base class, before the note's own members
// exist. Without a player the common file is used.
CV50::str NoteCurveFile()
{
    const IPlayerProgress* player = TShellLinks::Player();
    return CV50::str(player && player->GetWorld() == kTreeTopsWorld ? "config/curves/fx_note_tt.xml"
                                                                      : "config/curves/fx_note.xml");
}
} // namespace

TFHFXNote::TFHFXNote() : TFHFXRegistered(NoteCurveFile())
{
    Register();
    if (CV50::TPlatform* platform = CV50::TPlatform::GetInstance())
        mRandom.Seed(platform->Rand());
    // Scales a 32-bit draw to between 0 and 40: a draw of 2147483648 is half the range and gives
    // 20. The second draw below turns the sign when it is under 0.5, so notes drift to either
    // side.
    mDrift = float(double(mRandom.Rand32()) / 4294967296.0 * kNoteDrift);
    if (int(mRandom.RandDouble() * 2.0) == 0)
        mDrift = -mDrift;
    mSprite = CV50::TSprite::Create(kCustomerLayer, fx::Texture(CV50::str("restaurants/note"), false));
    // Keeps the note hidden until its first update has placed it.
    mSprite->GetDrawSpec().mAlpha = 0.0f;
    mSprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    Show();
}

void TFHFXNote::Place(float dt)
{
    // The drift grows with the note's age: at a drift of 20 and a posX of 300, the note stands at
    // 330 after 1.5 on the game timer.
    mElapsed += dt;
    // Absolute screen coordinates from the curve file, not an offset.
    mSprite->GetDrawSpec().mMatrix.m[2][0] = Curve("posX", 0.0f) + mDrift * mElapsed;
    mSprite->GetDrawSpec().mMatrix.m[2][1] = Curve("posY", 0.0f);
    mSprite->GetDrawSpec().mAlpha = Curve("alpha", 0.0f);
}

TFHFXSnowflake::TFHFXSnowflake(const CV50::TVec2& position, float angle)
    : TFHFXRegistered(CV50::str("config/curves/fx_snowflake.xml")), mPosition(position), mAngle(angle)
{
    Register();
    mSprite = CV50::TSprite::Create(kSnowflakeLayer, fx::Texture(CV50::str("restaurants/cola_particle"), false));
    mSprite->GetDrawSpec().mAlpha = 0.0f;
    mSprite->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    Show();
}

void TFHFXSnowflake::Place(float)
{
    const CV50::TVec2 offset(Curve("posX", 0.0f), Curve("posY", 0.0f));
    const float c = std::cos(mAngle);
    const float s = std::sin(mAngle);
    // Turns the whole path about the flake's start, so flakes sharing one curve file can fly off
    // in different directions. At a quarter turn the offset (10, 0) becomes (0, 10), straight
    // down. The picture itself is not turned.
    const CV50::TVec2 turned(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
    const float scale = Curve("scale", 0.0f);
    mSprite->GetDrawSpec().mMatrix = fx::Transform(scale, scale, 0.0f, mPosition + turned);
    mSprite->GetDrawSpec().mAlpha = Curve("alpha", 0.0f);
}
