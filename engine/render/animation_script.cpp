// TAnimationScript: the installed key-frame script.
#include "render/animation_script.h"

namespace CV50 {

TAnimationScript* TAnimationScript::mInstalled = nullptr;

} // namespace CV50
