// PSSprites.
#include "pirate/sprites.h"

#include "render/sprite.h"

namespace PSSprites {

void Place(CV50::TSprite& sprite, const CV50::TVec2& position)
{
    CV50::TMat3& matrix = sprite.GetDrawSpec().mMatrix;
    matrix.m[2][0] = position.x;
    matrix.m[2][1] = position.y;
}

} // namespace PSSprites
