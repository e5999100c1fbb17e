// The COLLADA model pass: visual scenes and their nodes, skin controllers turned into skinned
// meshes, skeletons built from node trees, and one skinned model per scene.
#include "core/debug.h"
#include "model3d/dae_model_parser.h"
#include "model3d/dae_text.h"
#include "model3d/mesh.h"
#include "model3d/model_impl.h"
#include "model3d/skeleton.h"
#include "model3d/skin_mesh.h"

#include <algorithm>
#include <climits>

namespace CV50 {

using namespace dae;

namespace {

// The skeleton names of a node's controller instances, depth first, each without its "#".
void CollectSkeletonNames(const TiXmlElement& node, std::vector<str>& names)
{
    // The controllers of this node come before those of its children, so the names keep document
    // order, which decides where FindRootSkeletonNode starts its search. Duplicates stay in the
    // list and do no harm there, since a name paired with itself gives itself.
    for (const TiXmlElement* instance = node.FirstChildElement("instance_controller"); instance;
         instance = instance->NextSiblingElement("instance_controller"))
        for (const TiXmlElement* skeleton = instance->FirstChildElement("skeleton"); skeleton;
             skeleton = skeleton->NextSiblingElement("skeleton"))
            names.emplace_back(WithoutFirst(Text(*skeleton)));
    for (const TiXmlElement* child = node.FirstChildElement("node"); child; child = child->NextSiblingElement("node"))
        CollectSkeletonNames(*child, names);
}

// Which of a (1) and b (2) the subtree holds; `ancestor` becomes the deepest node holding both.
int HoldsBoth(const TiXmlElement& node, const str& a, const str& b, str& ancestor, bool& found)
{
    // The node counts for itself as well as for its subtree. If a is "hip" and b is "knee"
    // somewhere below it, "hip" starts with 1, gets 2 from its child and becomes the ancestor. An
    // empty id is still recorded, and the caller then sees an empty ancestor.
    const str id(Attribute(node, "id"));
    int holds = (id == a ? 1 : 0) | (id == b ? 2 : 0);
    for (const TiXmlElement* child = node.FirstChildElement("node"); child && holds != 3 && !found;
         child = child->NextSiblingElement("node"))
        holds |= HoldsBoth(*child, a, b, ancestor, found);
    // Children are visited before this test, so the deepest node reaching 3 records itself first.
    // The found flag then keeps the nodes above it, whose bits also add up to 3, from overwriting
    // the answer.
    if (holds == 3 && !found) {
        ancestor = id;
        found = true;
    }
    return holds;
}

// The element (the scene or one of its nodes, depth first) whose id is `id`.
const TiXmlElement* FindById(const TiXmlElement& element, const str& id)
{
    if (str(Attribute(element, "id")) == id)
        return &element;
    for (const TiXmlElement* child = element.FirstChildElement("node"); child; child = child->NextSiblingElement("node"))
        if (const TiXmlElement* found = FindById(*child, id))
            return found;
    return nullptr;
}

// A skin vertex's influence.
struct TInfluence {
    float mWeight;
    int mJoint; // -1: no joint
};

} // namespace

// Works in two steps: the visual scenes first fill mSceneMeshes, then the "scene" elements pick
// from it by id. The order matters because the second step only looks records up and parses
// nothing. A "scene" that refers to an unknown visual scene, or to one without records, makes no
// model and is not reported.
void TDAEModelParser::ReadAllModels(const TiXmlElement& root)
{
    for (const TiXmlElement* library = root.FirstChildElement("library_visual_scenes"); library && mOk;
         library = library->NextSiblingElement("library_visual_scenes"))
        for (const TiXmlElement* scene = library->FirstChildElement("visual_scene"); scene && mOk;
             scene = scene->NextSiblingElement("visual_scene"))
            ParseVisualScene(*scene);
    for (const TiXmlElement* scene = root.FirstChildElement("scene"); scene && mOk;
         scene = scene->NextSiblingElement("scene"))
        if (const TiXmlElement* instance = scene->FirstChildElement("instance_visual_scene")) {
            const str sceneId(Reference(*instance, "url"));
            const auto records = mSceneMeshes.find(sceneId);
            if (records != mSceneMeshes.end() && !records->second.empty())
                MakeModel(sceneId, records->second);
        }
}

// Turns the records of one visual scene into a model. The first record that names a skeleton
// chooses it for the whole model; records that name none are kept whatever was chosen. When
// FindSkeleton comes back empty the model is still made, with a null skeleton.
void TDAEModelParser::MakeModel(const str& sceneId, const TMeshRecords& records)
{
    // One skeleton per model: the records of another skeleton are left out.
    str skeletonRoot;
    TModel::TMeshDataList meshes;
    for (const TMeshMaterialData& record : records) {
        if (!record.mMesh)
            continue;
        if (record.mSkeleton.bytes() != 0) {
            if (skeletonRoot.bytes() == 0)
                skeletonRoot = record.mSkeleton;
            else if (record.mSkeleton != skeletonRoot)
                continue;
        }
        TModel::TModelMeshData& entry = meshes.emplace_back();
        entry.mMesh = record.mMesh;
        // By now mMaterial holds a material id if the instance bound the symbol; otherwise the
        // unbound symbol itself is looked up.
        entry.mEffect = FindMaterial(record.mMaterial);
        entry.mBoneNodeId = record.mNode;
    }
    const std::shared_ptr<TSkeleton> skeleton = skeletonRoot.bytes() == 0 ? nullptr : FindSkeleton(skeletonRoot);
    mModels.push_back(std::make_shared<TSkinnedModel>(sceneId, skeleton, meshes, TMat4()));
}

void TDAEModelParser::ParseVisualScene(const TiXmlElement& scene)
{
    // The root has to be known before the nodes are walked, because it is handed down to the
    // controller instances and stamped on their records. It is empty when the scene has no
    // skeleton names.
    const str skeletonRoot = FindRootSkeletonNode(scene);
    // This creates the entry even when the scene turns out to hold no meshes, hence the test for
    // empty records in ReadAllModels. The reference stays valid during the walk, since adding to a
    // std::map moves no existing element.
    TMeshRecords& records = mSceneMeshes[str(Attribute(scene, "id"))];
    for (const TiXmlElement* node = scene.FirstChildElement("node"); node && mOk; node = node->NextSiblingElement("node"))
        ParseNode(*node, skeletonRoot, records);
}

void TDAEModelParser::ParseNode(const TiXmlElement& node, const str& skeletonRoot, TMeshRecords& records)
{
    const str nodeId(Attribute(node, "id"));
    // Controllers before geometries; children after both.
    for (const TiXmlElement* instance = node.FirstChildElement("instance_controller"); instance && mOk;
         instance = instance->NextSiblingElement("instance_controller"))
        ParseMeshInstances(nodeId, *instance, skeletonRoot, records);
    // Geometry instances get an empty skeleton root, so their records follow the node alone and
    // never decide which skeleton MakeModel uses.
    for (const TiXmlElement* instance = node.FirstChildElement("instance_geometry"); instance && mOk;
         instance = instance->NextSiblingElement("instance_geometry"))
        ParseMeshInstances(nodeId, *instance, str(), records);
    for (const TiXmlElement* child = node.FirstChildElement("node"); child && mOk; child = child->NextSiblingElement("node"))
        ParseNode(*child, skeletonRoot, records);
}

void TDAEModelParser::ParseMeshInstances(const str& nodeId, const TiXmlElement& instance, const str& skeletonRoot,
                                         TMeshRecords& records)
{
    // Marks where this instance's records begin. The loop below must touch only these, as the
    // earlier ones already carry their own node and material.
    const size_t first = records.size();
    const str target(Reference(instance, "url"));
    // A controller instance without a skeleton is looked up as a geometry, and finds none.
    if (skeletonRoot.bytes() != 0 && std::string_view(instance.Value()) == "instance_controller")
        FindSkin(records, target, skeletonRoot, instance);
    else
        FindMesh(records, target);
    const TiXmlElement* bindings = Child(instance.FirstChildElement("bind_material"), "technique_common");
    for (size_t i = first; i < records.size(); ++i) {
        TMeshMaterialData& record = records[i];
        record.mNode = nodeId;
        // The records are copies of the cached ones, so two instances of one geometry can bind the
        // same symbol to different materials.
        for (const TiXmlElement* binding = Child(bindings, "instance_material"); binding;
             binding = binding->NextSiblingElement("instance_material"))
            if (str(Attribute(*binding, "symbol")) == record.mMaterial) {
                record.mMaterial = str(Reference(*binding, "target"));
                // Stopping at the first match keeps the new id from being taken for a symbol. With
                // bindings "a" to "#b" and "b" to "#c", a record with symbol "a" must end as "b";
                // without the break it would go on to "c".
                break;
            }
    }
}

// Skins are made on the first request and kept in mSkinMeshes under the controller id, so later
// instances share the same meshes. The cached records have no skeleton; append works on a copy and
// fills it in for this scene.
bool TDAEModelParser::FindSkin(TMeshRecords& records, const str& controllerId, const str& skeletonRoot,
                               const TiXmlElement& instance)
{
    auto append = [&](const TMeshRecords& skins) {
        for (TMeshMaterialData record : skins) {
            record.mSkeleton = skeletonRoot;
            records.push_back(record);
        }
        return true;
    };
    if (const auto found = mSkinMeshes.find(controllerId); found != mSkinMeshes.end())
        return append(found->second);
    for (const TiXmlElement* library = mRoot.FirstChildElement("library_controllers"); library;
         library = library->NextSiblingElement("library_controllers"))
        for (const TiXmlElement* controller = library->FirstChildElement("controller"); controller;
             controller = controller->NextSiblingElement("controller"))
            if (str(Attribute(*controller, "id")) == controllerId) {
                if (!ParseController(*controller))
                    return false;
                const auto made = mSkinMeshes.find(controllerId);
                // A controller can be read without making a skinned mesh, for example when its
                // weights have no "v" element. That counts as success and adds no records.
                return made == mSkinMeshes.end() || append(made->second);
            }
    return Fail(instance, "names no controller");
}

bool TDAEModelParser::ParseController(const TiXmlElement& controller)
{
    const TiXmlElement* skin = controller.FirstChildElement("skin");
    if (!skin)
        return Fail(controller, "has no <skin>");
    TMeshRecords meshes;
    // The source geometry must already have made its meshes, so the geometry pass has to run
    // before the model pass.
    if (!FindMesh(meshes, str(Reference(*skin, "source"))))
        return Fail(*skin, "names a geometry that made no mesh");
    // Each mesh of the geometry (one per primitive element) gets its own skinned mesh.
    const str controllerId(Attribute(controller, "id"));
    for (const TMeshMaterialData& record : meshes)
        if (!ParseSkin(controllerId, *skin, record))
            return false;
    return true;
}

// Builds one skinned mesh in four steps: read the sources and the index lists, compute an offset
// matrix per joint, spread the influences of each position over the vertices made from it, then
// store the mesh under the controller id. The early returns of true leave the controller without a
// skinned mesh but do not fail the document.
bool TDAEModelParser::ParseSkin(const str& controllerId, const TiXmlElement& skin, const TMeshMaterialData& record)
{
    for (const TiXmlElement* source = skin.FirstChildElement("source"); source; source = source->NextSiblingElement("source"))
        if (!ParseSource(*source))
            return false;
    TMat4 bindShape;
    if (const TiXmlElement* matrix = skin.FirstChildElement("bind_shape_matrix"))
        if (!ScanMatrix(*matrix, bindShape))
            return false;

    const TiXmlElement* weights = skin.FirstChildElement("vertex_weights");
    const TiXmlElement* joints = skin.FirstChildElement("joints");
    if (!weights || !joints)
        return Fail(skin, "lacks <vertex_weights> or <joints>");
    // Each influence is a group of one index per input; the joint and weight indices are
    // found by their input's place in the group.
    unsigned inputs = 0, jointAt = UINT_MAX, weightAt = UINT_MAX;
    const TAccessor* weightSource = nullptr;
    // With a JOINT input followed by a WEIGHT input, inputs ends as 2, jointAt is 0 and weightAt
    // is 1. The indices "0 5 2 6" with an influence count of 2 then mean joint 0 with weight entry
    // 5, and joint 2 with weight entry 6.
    for (const TiXmlElement* input = weights->FirstChildElement("input"); input;
         input = input->NextSiblingElement("input"), ++inputs) {
        const std::string_view semantic = Attribute(*input, "semantic");
        if (semantic == "JOINT") {
            jointAt = inputs;
        } else if (semantic == "WEIGHT") {
            weightAt = inputs;
            const auto found = mFloatSources.find(Reference(*input, "source"));
            weightSource = found == mFloatSources.end() ? nullptr : &found->second;
        }
    }
    const TiXmlElement* vcountElement = weights->FirstChildElement("vcount");
    const TiXmlElement* vElement = weights->FirstChildElement("v");
    if (!vcountElement || !vElement)
        return true; // nothing to skin
    if (jointAt == UINT_MAX || !weightSource)
        return Fail(*weights, "has no JOINT input or no WEIGHT source");
    unsigned count = 0;
    // A missing count reads as 0, which later cuts vcount to nothing, so no vertex gets an
    // influence.
    if (!UnsignedAttribute(*weights, "count", 0, INT_MAX, count))
        return Fail(*weights, "has a bad count");
    std::vector<int> v;
    for (std::string_view word : SplitWords(Text(*vElement))) {
        int value = 0;
        // -1 is let through because it marks an influence that has no joint. For a weight index it
        // is refused later, where the groups are read.
        if (!ParseNumber(word, value) || value < -1)
            return Fail(*vElement, "holds an index that is not a whole number");
        v.push_back(value);
    }
    std::vector<unsigned> vcount;
    for (std::string_view word : SplitWords(Text(*vcountElement))) {
        unsigned value = 0;
        if (!ParseNumber(word, value) || value > 1024)
            return Fail(*vcountElement, "holds a bad influence count");
        vcount.push_back(value);
    }
    // Positions past the listed counts have no influences: their vertices keep their records.
    vcount.resize(std::min<size_t>(count, vcount.size()));

    const std::vector<str>* names = nullptr;
    const TAccessor* inverseBinds = nullptr;
    for (const TiXmlElement* input = joints->FirstChildElement("input"); input; input = input->NextSiblingElement("input")) {
        const std::string source = Reference(*input, "source");
        if (Attribute(*input, "semantic") == "JOINT") {
            const auto found = mNameSources.find(source);
            names = found == mNameSources.end() ? nullptr : &found->second;
        } else if (Attribute(*input, "semantic") == "INV_BIND_MATRIX") {
            const auto found = mFloatSources.find(source);
            inverseBinds = found == mFloatSources.end() ? nullptr : &found->second;
        }
    }
    if (!inverseBinds)
        return true;
    // Joint indices are stored as unsigned short and -1 turns into 0xFFFF there. With at most
    // 0xFFFF names the largest real index is 0xFFFE, so the two cannot be confused.
    if (!names || names->size() != inverseBinds->mCount || names->size() > 0xFFFF)
        return Fail(*joints, "does not name one joint per inverse bind matrix");

    const std::shared_ptr<TMeshImpl> base = std::dynamic_pointer_cast<TMeshImpl>(record.mMesh);
    if (!base)
        return Fail(skin, "skins a mesh that is not plain");
    // The offsets: inverse bind matrices in the document's unit, after the bind shape.
    std::vector<TMat4> offsets(inverseBinds->mCount);
    for (unsigned i = 0; i < offsets.size(); ++i) {
        TMat4 inverse;
        if (!ReadMat4(*joints, *inverseBinds, i, 1, inverse))
            return false;
        // The matrix was read with a scale of 1, so it is still in the file's unit. The scaling is
        // done on the bind matrix, whose last column is the joint's position: with a unit of 0.01,
        // a joint at 100 moves to 1, and the inverse of a plain translation changes from -100 to
        // -1.
        if (mUnitScale != 1) {
            TMat4 bind = inverse.Inverse();
            for (int row = 0; row < 3; ++row)
                bind.m[row][3] *= mUnitScale;
            inverse = bind.Inverse();
        }
        offsets[i] = inverse * bindShape;
    }

    // One record per vertex of the base mesh, not per position. Vertices that no listed position
    // reaches keep the default record.
    std::vector<TSkinMesh::TVertexSkinInfo> skinInfo(base->GetNumVerts());
    const std::map<unsigned, std::vector<unsigned short>>& origins = mVertexOrigins[base.get()];
    size_t start = 0;
    std::vector<TInfluence> influences;
    for (unsigned position = 0; position < vcount.size(); ++position) {
        const unsigned n = vcount[position];
        // The whole run of n groups is checked before any pointer into v is formed, so the reads
        // below stay inside it. The size_t cast keeps the product from wrapping in 32 bits.
        if (start + size_t(n) * inputs > v.size())
            return Fail(*vElement, "holds fewer indices than its vcount");
        influences.clear();
        for (unsigned k = 0; k < n; ++k) {
            const int* group = v.data() + start + size_t(k) * inputs;
            const int joint = group[jointAt];
            // The comparison is signed on purpose: against an unsigned size, -1 would become a
            // huge number and be refused as a joint.
            if (joint >= int(names->size()))
                return Fail(*vElement, "names a joint past its joints");
            float weight = 0;
            if (weightAt == UINT_MAX || group[weightAt] < 0 ||
                !ReadComponent(*vElement, *weightSource, unsigned(group[weightAt]), 0, weight))
                return Fail(*vElement, "names a weight past its source");
            influences.push_back({weight, joint});
        }
        // The step to the next position comes before the test for unused positions below. If it
        // followed the continue, one unused position would shift the groups of all later ones.
        start += size_t(n) * inputs;
        // The largest weights win (ties: the larger joint, no joint counting as the largest);
        // the kept ones are scaled to sum to 1.
        std::sort(influences.begin(), influences.end(), [](const TInfluence& a, const TInfluence& b) {
            if (a.mWeight != b.mWeight)
                return a.mWeight > b.mWeight;
            // The cast turns -1 into 65535, so with equal weights an influence without a joint
            // goes ahead of joint 2.
            return (unsigned short)a.mJoint > (unsigned short)b.mJoint;
        });
        const size_t kept = std::min(influences.size(), size_t(TSkinMesh::kMaxInfluences));
        // Only the kept weights are summed, so dropping the small ones does not leave the vertex
        // short. If 0.6 and 0.2 were kept and another 0.2 dropped, the total would be 0.8 and the
        // results 0.75 and 0.25.
        float total = 0;
        for (size_t k = 0; k < kept; ++k)
            total += influences[k].mWeight;
        const auto vertices = origins.find(position);
        if (vertices == origins.end())
            continue;
        // A position can have several vertices, for instance where normals or texture coordinates
        // differ along an edge. They all get the same influences, so the surface does not split
        // there when it bends.
        for (unsigned short vertex : vertices->second) {
            TSkinMesh::TVertexSkinInfo& info = skinInfo[vertex];
            for (size_t k = 0; k < kept; ++k) {
                info.mBones[k] = (unsigned short)influences[k].mJoint;
                // Weights that total 0 stay 0: the vertex follows no bone.
                info.mWeights[k] = total > 0 ? influences[k].mWeight / total : 0;
            }
        }
    }

    auto skinned = std::make_shared<TSkinMesh>(controllerId, base, skinInfo, offsets, *names);
    // The material symbol passes on from the plain mesh for the instance to bind. Skeleton and
    // node stay empty until FindSkin and ParseMeshInstances fill them in their copies.
    mSkinMeshes[controllerId].push_back({skinned, record.mMaterial, str(), str()});
    mMeshes.push_back(skinned);
    return true;
}

str TDAEModelParser::FindRootSkeletonNode(const TiXmlElement& scene)
{
    std::vector<str> names;
    for (const TiXmlElement* node = scene.FirstChildElement("node"); node; node = node->NextSiblingElement("node"))
        CollectSkeletonNames(*node, names);
    str root;
    for (const str& name : names) {
        // The root only moves when a common ancestor with an id is found; otherwise the current
        // one stays and the name is passed over. With "armL", "armR" and "leg" it may go from
        // "armL" to "chest" and then to "pelvis".
        if (root.bytes() == 0)
            root = name;
        else if (str ancestor = FindMutualAncestorBone(scene, root, name); ancestor.bytes() != 0)
            root = ancestor;
    }
    return root;
}

str TDAEModelParser::FindMutualAncestorBone(const TiXmlElement& scene, const str& a, const str& b)
{
    if (a == b)
        return a;
    str ancestor;
    bool found = false;
    for (const TiXmlElement* node = scene.FirstChildElement("node"); node && !found; node = node->NextSiblingElement("node"))
        HoldsBoth(*node, a, b, ancestor, found);
    return ancestor;
}

// Skeletons are cached by root id, so models with the same root share one. The first match in
// document order wins, and a root that is not found gives null without a report.
std::shared_ptr<TSkeleton> TDAEModelParser::FindSkeleton(const str& rootId)
{
    if (const auto found = mSkeletons.find(rootId); found != mSkeletons.end())
        return found->second;
    for (const TiXmlElement* library = mRoot.FirstChildElement("library_visual_scenes"); library;
         library = library->NextSiblingElement("library_visual_scenes"))
        for (const TiXmlElement* scene = library->FirstChildElement("visual_scene"); scene;
             scene = scene->NextSiblingElement("visual_scene"))
            if (const TiXmlElement* root = FindById(*scene, rootId)) {
                std::vector<TBone> bones;
                if (!AddSkeletonBoneFromNode(bones, *root, TBone::kNoParent))
                    return {};
                // Taking the front bone relies on rootId not being empty, which MakeModel checks:
                // the matched node then has an id and has become bone 0, even when it is the
                // visual scene itself.
                auto skeleton = std::make_shared<TSkeleton>(bones.front().GetName(), bones);
                mSkeletons[rootId] = skeleton;
                return skeleton;
            }
    return {};
}

bool TDAEModelParser::AddSkeletonBoneFromNode(std::vector<TBone>& bones, const TiXmlElement& node, unsigned parent)
{
    // A node without an id is no bone, and neither is anything under it.
    const str id(Attribute(node, "id"));
    if (id.bytes() == 0)
        return true;
    TMat4 local;
    if (const TiXmlElement* matrix = node.FirstChildElement("matrix"))
        if (!ScanMatrix(*matrix, local))
            return false;
    const std::string_view sid = Attribute(node, "sid");
    // The index is taken before the bone is appended, so it is the bone's own place. Parents
    // therefore come before their children: a hip with a spine and a leg gives bones 0, 1 and 2,
    // the last two with parent 0. An index also stays good when the vector grows, unlike a
    // pointer.
    const unsigned index = unsigned(bones.size());
    bones.emplace_back(sid.empty() ? str("NOT_A_BONE") : str(sid), id, parent, local);
    for (const TiXmlElement* child = node.FirstChildElement("node"); child; child = child->NextSiblingElement("node"))
        if (!AddSkeletonBoneFromNode(bones, *child, index))
            return false;
    return true;
}

} // namespace CV50
