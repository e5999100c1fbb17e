// TSoundCallBack: a callback object that goes is forgotten by the sound manager.
#include "sound/sound_callback.h"

#include "sound/sound_manager.h"

namespace CV50 {

TSoundCallBack::~TSoundCallBack()
{
    if (TSoundManager* manager = TSoundManager::GetInstance())
        manager->ForgetCallBack(this);
}

} // namespace CV50
