// The Lua verbs of the image window: whether a named image has its picture.
#include "core/str.h"
#include "script/lua_bind.h"
#include "ui/widgets/image.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

namespace CV50 {

namespace {

// "ImageLoaded(name)": the image of that name in the top modal window has a picture.
bool ImageLoaded(str name)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    auto* image = TWindow::GetCast<TImage>(script ? script->FindInModal(name) : nullptr);
    return image && image->GetTexture();
}

constexpr TWindowVerb kImageVerbs[] = {
    {"ImageLoaded", qnLuaFunction<&ImageLoaded>},
};

} // namespace

std::span<const TWindowVerb> qnImageVerbs()
{
    return kImageVerbs;
}

} // namespace CV50
