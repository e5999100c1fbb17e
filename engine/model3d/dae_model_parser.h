// TDAEModelParser: reads a COLLADA 1.4 document in three passes. Geometry ("library_geometries":
// sources, accessors and the triangle, strip, fan and line primitives) gives plain meshes of
// unlit or lit vertices; scenes give one skinned model per "scene", its meshes the geometries and
// skin controllers its nodes instantiate, drawn with the effects of their materials and posed by
// a skeleton built from the node tree under the scene's skeleton root; each
// "library_animations" gives one skeletal animation "animation". Every array, accessor and index
// is checked against what it refers to: an element that does not hold together stops the
// reading, and the parser reports it by file and element so that the document fails as a whole.
// Geometry and animations are read in dae_model_parser.cpp, scenes, skins and skeletons in
// dae_scenes.cpp, images, effects and materials in dae_materials.cpp.
#pragma once
#include "core/mat.h"
#include "core/str.h"
#include "render/draw_spec.h"
#include "render/effect_modes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace CV50 {

class T3dEffect;
class TAnimation;
class TBone;
class TEffect;
class TMesh;
class TModel;
class TSkeleton;
class TTexture;
struct TAnimationChannel;

class TDAEModelParser {
public:
    // Reads the document under `root` (the "COLLADA" element); the meshes are named after
    // their geometry ids, one per primitive element, the skinned meshes after their controller
    // ids. Pictures are looked for in the "textures" folder beside the file.
    TDAEModelParser(const str& fileName, const TiXmlElement& root);

    bool IsOk() const { return mOk; }
    // Plain and skinned meshes, in the order they were made.
    const std::vector<std::shared_ptr<TMesh>>& GetMeshes() const { return mMeshes; }
    const std::vector<std::shared_ptr<TModel>>& GetModels() const { return mModels; }
    const std::vector<std::shared_ptr<TAnimation>>& GetAnimations() const { return mAnimations; }
    const str& GetTextureFolder() const { return mTextureFolder; }

private:
    // A mesh and what a scene says about it: the material (the primitive's symbol until an
    // instance binds it to a material id), the skeleton root that skins it and the node that
    // instantiates it.
    struct TMeshMaterialData {
        std::shared_ptr<TMesh> mMesh;
        str mMaterial;
        str mSkeleton;
        str mNode;
    };
    using TMeshRecords = std::vector<TMeshMaterialData>;
    // A "sampler2D": the picture of its surface and how an effect samples it.
    struct TTextureSampler {
        std::shared_ptr<TTexture> mTexture;
        EFilteringMode mFiltering = kFilterLinear;
        ETextureMapMode mMapU = kTexMapWrap;
        ETextureMapMode mMapV = kTexMapWrap;
    };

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
    // Geometry (dae_model_parser.cpp).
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
    // Element e of a source of 4x4 matrices, rows first, its translation times `scale`.
    bool ReadMat4(const TiXmlElement& element, const TAccessor& accessor, unsigned e, float scale, TMat4& matrix);
    // A "matrix" or "bind_shape_matrix" text, its translation in the document's unit.
    bool ScanMatrix(const TiXmlElement& element, TMat4& matrix);
    // Appends the records of the meshes made from that geometry; false when it made none.
    bool FindMesh(TMeshRecords& records, const str& geometryId) const;

    // Scenes, skins and skeletons (dae_scenes.cpp).
    void ReadAllModels(const TiXmlElement& root);
    void ParseVisualScene(const TiXmlElement& scene);
    void ParseNode(const TiXmlElement& node, const str& skeletonRoot, TMeshRecords& records);
    void ParseMeshInstances(const str& nodeId, const TiXmlElement& instance, const str& skeletonRoot,
                            TMeshRecords& records);
    bool FindSkin(TMeshRecords& records, const str& controllerId, const str& skeletonRoot, const TiXmlElement& instance);
    bool ParseController(const TiXmlElement& controller);
    bool ParseSkin(const str& controllerId, const TiXmlElement& skin, const TMeshMaterialData& record);
    str FindRootSkeletonNode(const TiXmlElement& scene);
    str FindMutualAncestorBone(const TiXmlElement& scene, const str& a, const str& b);
    std::shared_ptr<TSkeleton> FindSkeleton(const str& rootId);
    bool AddSkeletonBoneFromNode(std::vector<TBone>& bones, const TiXmlElement& node, unsigned parent);
    void MakeModel(const str& sceneId, const TMeshRecords& records);

    // Images, effects and materials (dae_materials.cpp), read on the first lookup.
    std::shared_ptr<TEffect> FindMaterial(const str& materialId);
    void ReadMaterialLibraries();
    void AddImage(const TiXmlElement& image);
    void AddEffect(const TiXmlElement& effect);
    void ReadEffect(const TiXmlElement& shading, T3dEffect& effect);
    void AddMaterial(const TiXmlElement& material);

    str mFileName;
    str mTextureFolder;
    const TiXmlElement& mRoot;
    float mUnitScale = 1;
    bool mOk = true;
    std::map<std::string, std::vector<float>> mFloatArrays;
    std::map<std::string, TAccessor> mFloatSources;
    // "Name_array" and "IDREF_array" words, and the names of a source over them.
    std::map<std::string, std::vector<str>> mNameArrays;
    std::map<std::string, std::vector<str>> mNameSources;
    // For each mesh made here, the vertices made from each position index.
    std::map<const TMesh*, std::map<unsigned, std::vector<unsigned short>>> mVertexOrigins;
    std::map<str, TMeshRecords> mGeometryMeshes;
    std::map<str, TMeshRecords> mSkinMeshes;
    std::map<str, TMeshRecords> mSceneMeshes;
    std::map<str, std::shared_ptr<TSkeleton>> mSkeletons;
    bool mLibrariesRead = false;
    std::map<str, std::shared_ptr<TTexture>> mImages;
    std::map<str, std::shared_ptr<TEffect>> mEffects;
    std::map<str, TTextureSampler> mSamplers;
    std::vector<std::shared_ptr<TMesh>> mMeshes;
    std::vector<std::shared_ptr<TModel>> mModels;
    std::vector<std::shared_ptr<TAnimation>> mAnimations;
};

} // namespace CV50
