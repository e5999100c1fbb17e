// TContainerFile: the asset that stands for one 3D file (".p3d" or ".dae") and the objects it
// holds, which the asset manager serves as "container<object>"; also the two halves of such
// a name (an animated texture and one of its timelines, "hero<run>", are named the same
// way). The lists and the readers belong to the 3D model code (model3d/container_file_impl.h),
// which installs the asset manager's factory and selector for containers.
#pragma once
#include "assets/asset.h"
#include "core/str.h"

#include <memory>

namespace CV50 {

class TContainerFile : public TAsset {
public:
    static TClassId ClassId();
    const char* GetTypeName() const override { return "TContainerFile"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }

    // The resource name the container was made with.
    virtual const str& GetName() const = 0;
    // The first object of that exact name (cameras, then meshes, models, animations); empty
    // when none.
    virtual std::shared_ptr<TAsset> GetAsset(const str& name) = 0;

    // The text before the last "<"; the whole name when there is none.
    static str GetContainerName(const str& name);
    // The text between the last "<" and the last ">"; empty without a "<" or when the last ">"
    // does not come after it.
    static str GetContainedName(const str& name);
};

} // namespace CV50
