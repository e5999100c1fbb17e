// Messages and their class identity.
#include "script/message.h"

namespace CV50 {

TMessage* TMessageDynamicCreate()
{
    return new TMessage(TMessage::kGeneric, str());
}

TClassId TMessage::ClassId()
{
    return reinterpret_cast<TClassId>(&TMessageDynamicCreate);
}

TMessage* CreateNamedMessage(int type, str name)
{
    return new TMessage(type, name);
}

} // namespace CV50
