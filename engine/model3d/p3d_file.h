// TP3dFile: the container of one ".p3d" file. Processing reads the whole file, parses it as
// one p3d message and builds its animations, cameras, meshes, skins and models in that order
// (models find their meshes and skins registered by then). A file that cannot be read or
// parsed fails as a whole, with an "ERROR: " line, and builds nothing.
#pragma once
#include "model3d/container_file_impl.h"

namespace CvProtoBuf {
class P3dFile;
}

namespace CV50 {

class TP3dFile : public TContainerFileImpl {
public:
    explicit TP3dFile(const str& name) : mName(name) {}

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TP3dFile"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TContainerFileImpl::IsKindOf(id); }

    // True once loaded; a loaded or failed container is not read again; an empty name stays
    // not loaded.
    bool Process() override;
    const str& GetName() const override { return mName; }

    // Builds the objects of a parsed file into the lists (emptied first).
    void ReadObjects(const CvProtoBuf::P3dFile& file);

private:
    str mName;
};

} // namespace CV50
