// TDaeFile: the container of one ".dae" (COLLADA) file. Processing loads the XML document,
// reads its meshes, skinned meshes, models and animations with TDAEModelParser and registers
// each as "base<name>": meshes by geometry id, skinned meshes by controller id, models by
// visual scene id, animations as "base<animation>". A file
// that cannot be read, is not a COLLADA document or holds an element that does not hold
// together fails as a whole, with an "ERROR: " line naming the file and the element, and
// registers nothing.
#pragma once
#include "model3d/container_file_impl.h"

#include <set>

namespace CV50 {

class TDaeFile : public TContainerFileImpl {
public:
    explicit TDaeFile(const str& name) : mName(name) {}

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TDaeFile"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TContainerFileImpl::IsKindOf(id); }

    // True once loaded; a loaded or failed container is not read again.
    bool Process() override;
    const str& GetName() const override { return mName; }

    // Reads a document's text into the lists (emptied first); false, with an "ERROR: " line,
    // when it does not read as a whole.
    bool ReadText(std::string_view text);

private:
    str mName;
    // The bare mesh names registered by the last reading.
    std::set<str> mBareNames;
};

} // namespace CV50
