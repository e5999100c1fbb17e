// The engine's window types that every window script knows, with their Lua verbs.
#include "ui/widgets/button.h"
#include "ui/widgets/image.h"
#include "ui/widgets/text.h"
#include "ui/window_registry.h"

namespace CV50 {

std::span<const TWindowType> qnBuiltInWindowTypes()
{
    static const TWindowType kTypes[] = {
        {"Bitmap", TImage::ClassId(), &TImageDynamicCreate, qnImageVerbs()},
        {"Button", TButton::ClassId(), &TButtonDynamicCreate, qnButtonVerbs()},
        {"Text", TText::ClassId(), &TTextDynamicCreate, {}},
        {"Window", TWindow::ClassId(), &TWindowDynamicCreate, {}},
    };
    return kTypes;
}

} // namespace CV50
