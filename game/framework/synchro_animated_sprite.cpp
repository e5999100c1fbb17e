// TSynchroAnimatedSprite: the master's frame is taken at draw time, so both show the same
// frame in every drawn picture whatever order they are updated in.
#include "framework/synchro_animated_sprite.h"

std::shared_ptr<TSynchroAnimatedSprite> TSynchroAnimatedSprite::Create(int layer)
{
    return std::make_shared<TSynchroAnimatedSprite>(layer);
}

CV50::TClassId TSynchroAnimatedSprite::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TSynchroAnimatedSprite::ClassId);
}

void TSynchroAnimatedSprite::Draw(const CV50::TDrawSpec& parent, int depth)
{
    if (mMaster)
        SetCurrentFrame(mMaster->GetCurrentFrame());
    CV50::TAnimatedSprite::Draw(parent, depth);
}
