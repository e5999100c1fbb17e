// kitchenArt: what the kitchen objects' sprites share: pictures found in the resource
// manager's catalogue by name ("{world}" replaced) without loading them, animations, the
// highlight blink, the game clock their animations run on, and placing a sprite.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "restaurant/level_sources.h"

#include <memory>

class TBezierFunctionUnion;
class TiXmlElement;
namespace CV50 {
class TAnimatedTexture;
class TClock;
class TSprite;
class TTexture;
} // namespace CV50

namespace kitchenArt {

// The blink of a highlighted source or station ("alpha"), and the overlay's resting alpha.
constexpr const char* kItemBlinkCurves = levelSources::kEveryItemBlinkCurves.mFile;
constexpr float kHighlightAlpha = 0.5f;

// A looping playback of the curve file; null without it.
std::unique_ptr<TBezierFunctionUnion> LoopingCurves(const char* file);
// The animation ("ui/empty_a" for an empty name); null without a resource manager. namer is the
// file and place that name it, for the line that names a file that cannot be read.
std::shared_ptr<CV50::TAnimatedTexture> Animation(const CV50::str& name, bool loadNow,
                                                  const CV50::str& namer = CV50::str());
// The picture and the animation that an attribute of a kitchen file names, which the object can
// do without ("ui/empty" and "ui/empty_a" when absent or empty), asked for with that place: a
// file that cannot be read is named once a run with it ("config/log_ride/o_stove.xml: level1
// texture: picture ...").
std::shared_ptr<CV50::TTexture> Picture(const TiXmlElement* element, const char* attribute, bool loadNow);
std::shared_ptr<CV50::TAnimatedTexture> Animation(const TiXmlElement* element, const char* attribute, bool loadNow);
// The same for the object's own look, which it cannot do without: a missing or empty name is a
// fault of the build (buildRead::Text).
std::shared_ptr<CV50::TTexture> NeededPicture(const TiXmlElement* element, const char* attribute, bool loadNow);
std::shared_ptr<CV50::TAnimatedTexture> NeededAnimation(const TiXmlElement* element, const char* attribute,
                                                        bool loadNow);
// The game timer's clock, which the game pause stops.
std::shared_ptr<CV50::TClock> GameClock();
// Moves the sprite's anchor to the point, its scale and turn kept.
void Place(CV50::TSprite& sprite, const CV50::TVec2& point);
// The sprite's transform becomes a uniform scale, its position kept.
void Scale(CV50::TSprite& sprite, float scale);

// A hidden sprite on the layer: an animated sprite for an animation, a plain one for a
// picture. A picture whose file cannot be read is named once a run with the file and place that
// name it (namer), and a name that leads to no file gives a sprite that draws nothing.
std::shared_ptr<CV50::TSprite> NewPicture(const CV50::str& name, int layer, const CV50::str& namer);

} // namespace kitchenArt
