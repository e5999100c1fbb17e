// What the game's effects share: their frame time (the game timer, which the game pause
// stops), their sprites' place in the sprite holder, textures, curve playbacks and sounds by
// name, and the matrix every effect writes: scaled, then turned, at a position.
#pragma once
#include "core/str.h"
#include "core/vec.h"

#include <memory>

class TBezierFunctionUnion;
namespace CV50 {
struct TMat3;
class TSprite;
class TTexture;
} // namespace CV50

namespace fx {

// Seconds of the utilities' game timer this frame; 0 without utilities.
float GameTick();
void AddSprite(const std::shared_ptr<CV50::TSprite>& sprite);
// Nothing once the sprite holder is gone.
void RemoveSprite(const std::shared_ptr<CV50::TSprite>& sprite);
// The picture of the resource manager; namer is the file and place that name it, for the line
// that names a file that cannot be read (TResourceManager::GetTexture).
std::shared_ptr<CV50::TTexture> Texture(const CV50::str& name, bool loadNow, const CV50::str& namer = CV50::str());
// A started playback of the curve file, owned by the caller; null without a resource manager.
std::unique_ptr<TBezierFunctionUnion> StartCurves(const CV50::str& file);
// Nothing for an empty name.
void PlaySound(const CV50::str& name);
// Identity scaled by (sx, sy), then rotated by the angle (radians), translated to the position.
CV50::TMat3 Transform(float sx, float sy, float angle, const CV50::TVec2& position);

} // namespace fx
