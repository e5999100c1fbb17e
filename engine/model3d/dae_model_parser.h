// TDAEModelParser: reads the meshes of a COLLADA 1.4 document ("library_geometries": sources,
// accessors and the triangle, strip, fan and line primitives) into plain meshes of unlit or
// lit vertices, and each "library_animations" into one skeletal animation "animation". Every array, accessor and index is checked against what it refers to: an
// element that does not hold together stops the reading, and the parser reports it by file
// and element so that the document fails as a whole.
#pragma once
#include "core/str.h"
#include "render/draw_spec.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace CV50 {

class TAnimation;
class TMesh;
struct TAnimationChannel;

class TDAEModelParser {
public:
    // Reads the document under `root` (the "COLLADA" element); the meshes are named after
    // their geometry ids, one per primitive element.
    TDAEModelParser(const str& fileName, const TiXmlElement& root);

    bool IsOk() const { return mOk; }
    const std::vector<std::shared_ptr<TMesh>>& GetMeshes() const { return mMeshes; }
    const std::vector<std::shared_ptr<TAnimation>>& GetAnimations() const { return mAnimations; }

private:
    // A view of one float array: element e, component c is at e * stride + offset +
    // components[c]; a component the accessor does not name reads as 0.
    struct TAccessor {
        const std::vector<float>* mArray = nullptr;
        unsigned mCount = 0;
        unsigned mOffset = 0;
        unsigned mStride = 1;
        std::vector<unsigned> mComponents;
    };
    // One "input" of a primitive: its source (null when absent) and its place in an index group.
    struct TInput {
        const TAccessor* mSource = nullptr;
        unsigned mOffset = 0;
    };
    struct TPrimitive {
        TInput mPosition, mNormal, mColor, mTexCoord;
        unsigned mInputs = 0;
        std::vector<unsigned> mIndices; // groups of mInputs indices
        EDrawType mDrawType = kDrawTriangles;
    };

    bool Fail(const TiXmlElement& element, const char* why);
    void ReadAllMeshes(const TiXmlElement& root);
    bool ParseMesh(const str& geometryId, const TiXmlElement& mesh);
    bool ParseSource(const TiXmlElement& source);
    void ReadAllAnimations(const TiXmlElement& root);
    // Appends the channels of one "animation"; `duration` grows to its last key time.
    bool ParseAnimations(const TiXmlElement& animation, std::vector<TAnimationChannel>& channels, float& duration);
    bool ParseMeshTypeElement(const str& geometryId, const TiXmlElement& element, const TAccessor* positions);
    bool ReadIndices(const TiXmlElement& element, TPrimitive& primitive);
    bool AddMesh(const str& geometryId, const TiXmlElement& element, const TPrimitive& primitive);
    // The value, or false (with a report) when the element lies outside the array.
    bool ReadComponent(const TiXmlElement& element, const TAccessor& accessor, unsigned e, unsigned c, float& value);

    str mFileName;
    float mUnitScale = 1;
    bool mOk = true;
    std::map<std::string, std::vector<float>> mFloatArrays;
    std::map<std::string, TAccessor> mFloatSources;
    std::vector<std::shared_ptr<TMesh>> mMeshes;
    std::vector<std::shared_ptr<TAnimation>> mAnimations;
};

} // namespace CV50
