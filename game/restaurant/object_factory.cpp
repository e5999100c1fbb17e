// TLRObjectFactory: the registered makers and the one report per unknown class.
#include "restaurant/object_factory.h"

#include "core/debug.h"

#include <utility>

// Builds kitchen objects from class names through registered makers. Make asks Knows first, which
// reports an unknown name once. A name registered after such a report works from then on, because
// the makers are looked up before the reports.
void TLRObjectFactory::Register(const CV50::str& className, TMake make)
{
    mMakers[className] = std::move(make);
}

bool TLRObjectFactory::Knows(const CV50::str& className)
{
    if (mMakers.count(className))
        return true;
    if (mReported.insert(className).second)
        CV50::qnWriteDbg("ERROR: no kitchen class \"" + className + "\" is registered; its objects are not built");
    return false;
}

std::unique_ptr<TLRObject> TLRObjectFactory::Make(const CV50::str& className, const TiXmlElement& level,
                                                  const TiXmlElement* root, int number)
{
    if (!Knows(className))
        return nullptr;
    // Knows has found the name, so the index cannot create an empty maker here.
    std::unique_ptr<TLRObject> object = mMakers[className](number);
    if (!object)
        return nullptr;
    // Init precedes placing, so a subclass has read its data when its SetPosition and SetLayer are
    // called.
    object->Init(&level, root);
    object->SetupPos(&level);
    return object;
}
