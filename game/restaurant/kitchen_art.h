// kitchenArt: the pictures of the kitchen objects, found in the resource manager's catalogue
// by name ("{world}" replaced) without loading them.
#pragma once
#include "core/str.h"

#include <memory>

namespace CV50 {
class TSprite;
}

namespace kitchenArt {

// A hidden sprite on the layer: an animated sprite for an animation, a plain one for a
// picture. A name that is neither is reported with its user and gives a sprite that draws
// nothing.
std::shared_ptr<CV50::TSprite> NewPicture(const CV50::str& name, int layer, const CV50::str& user);

} // namespace kitchenArt
