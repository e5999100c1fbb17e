// The model asset base: class identity and the proxy convention.
#include "model3d/model.h"

namespace CV50 {

TClassId TModel::ClassId()
{
    return reinterpret_cast<TClassId>(&TModel::ClassId);
}

bool TModel::IsKindOf(TClassId id) const
{
    if (_IsKindOf(id))
        return true;
    const std::shared_ptr<TModel> proxy = GetProxy();
    return proxy && proxy.get() != this && proxy->IsKindOf(id);
}

TMat4 TModel::GetBoneMatrix(const str&, const T3dAnimationInstanceList&)
{
    return TMat4();
}

} // namespace CV50
