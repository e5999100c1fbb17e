// Reading the meshes of a COLLADA document.
#include "model3d/dae_model_parser.h"
#include "core/color.h"
#include "core/debug.h"
#include "core/mat.h"
#include "model3d/dae_text.h"
#include "model3d/mesh.h"
#include "model3d/skeletal_animation.h"

#include <array>
#include <climits>
#include <cmath>
#include <cctype>
#include <string_view>

namespace CV50 {

using namespace dae;

namespace {

// Indices are 16-bit: one mesh holds at most this many vertices.
constexpr size_t kMaxVertices = 65536;

// Values per element of a param type; any type not listed counts 1.
unsigned ComponentCount(std::string type)
{
    // The keys below are lower case, so "Float4x4" matches "float4x4". The cast matters because
    // tolower has undefined behaviour for a negative char.
    for (char& c : type)
        c = char(std::tolower((unsigned char)c));
    static const std::map<std::string, unsigned> counts = {
        {"bool2", 2},     {"float2", 2},   {"int2", 2},      {"bool3", 3},     {"float3", 3},
        {"int3", 3},      {"bool4", 4},    {"float4", 4},    {"int4", 4},      {"float2x2", 4},
        {"int2x2", 4},    {"float2x3", 6}, {"float3x2", 6},  {"float7", 7},    {"float2x4", 8},
        {"float4x2", 8},  {"float3x3", 9}, {"int3x3", 9},    {"float3x4", 12}, {"float4x3", 12},
        {"float4x4", 16}, {"int4x4", 16},
    };
    const auto found = counts.find(type);
    return found == counts.end() ? 1 : found->second;
}

// The triangles or line segments of one strip or fan of `vertices` index groups, as list
// groups (strips alternate their winding so that every triangle faces the same way).
std::vector<unsigned> Unroll(EDrawType type, unsigned vertices)
{
    // The numbers returned are positions within the strip or fan, not vertex indices; ReadIndices
    // uses them to copy whole index groups.
    std::vector<unsigned> order;
    // Four vertices give 0 1, 1 2, 2 3. Writing the test as i + 1 < vertices, not i < vertices -
    // 1, keeps an empty strip from wrapping round to a huge unsigned bound.
    if (type == kDrawLineStrip) {
        for (unsigned i = 0; i + 1 < vertices; ++i)
            order.insert(order.end(), {i, i + 1});
        return order;
    }
    // Fewer than three vertices give no triangle. A fan of five gives 0 1 2, 0 2 3, 0 3 4; a strip
    // of four gives 0 1 2, 2 1 3, the second with its first two corners swapped.
    for (unsigned i = 0; i + 2 < vertices; ++i) {
        if (type == kDrawTriangleFan)
            order.insert(order.end(), {0, i + 1, i + 2});
        else if (i % 2 == 0)
            order.insert(order.end(), {i, i + 1, i + 2});
        else
            order.insert(order.end(), {i + 1, i, i + 2});
    }
    return order;
}

} // namespace

// The whole reading happens here. A failure shows in mOk, which each stage leaves false for the
// next one to see, so callers must check it before using any list.
TDAEModelParser::TDAEModelParser(const str& fileName, const TiXmlElement& root) : mFileName(fileName), mRoot(root)
{
    const std::string_view name = fileName.view();
    const size_t slash = name.rfind('/');
    // The slash is kept with the folder: "a/b/c.dae" gives "a/b/textures", and a bare "c.dae"
    // gives "textures".
    mTextureFolder = str(slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1)) +
                     str("textures");
    // The unit must be known before any mesh is read, because AddMesh multiplies positions by it
    // as it makes them. With a meter of 0.01 a coordinate of 250 becomes 2.5. A missing,
    // unreadable or non-positive meter leaves mUnitScale as it was.
    if (const TiXmlElement* asset = root.FirstChildElement("asset"))
        if (const TiXmlElement* unit = asset->FirstChildElement("unit")) {
            double meter = 0;
            if (ParseNumber(Attribute(*unit, "meter"), meter) && meter > 0)
                mUnitScale = float(meter);
        }
    // Meshes come first because FindMesh can find only geometry that AddMesh has already stored.
    ReadAllMeshes(root);
    if (mOk)
        ReadAllModels(root);
    if (mOk)
        ReadAllAnimations(root);
}

// Returns false so that a caller can report and leave in one statement. Clearing mOk is what stops
// the loops further up, several of which ignore the returned value.
bool TDAEModelParser::Fail(const TiXmlElement& element, const char* why)
{
    const std::string_view id = Attribute(element, "id");
    // The id part is printed only when the element has one, so the line reads either <mesh> or
    // <source id=name>.
    qnWriteDbg(str::getFormatted("ERROR: Collada File %s: <%s%s%s> %s", mFileName, str(element.Value()),
                                 str(id.empty() ? "" : " id="), str(id), str(why)));
    mOk = false;
    return false;
}

void TDAEModelParser::ReadAllMeshes(const TiXmlElement& root)
{
    // Just the first library_geometries is read; images, effects, materials and animations go
    // through all of their libraries.
    const TiXmlElement* library = root.FirstChildElement("library_geometries");
    if (!library)
        return;
    for (const TiXmlElement* geometry = library->FirstChildElement("geometry"); geometry && mOk;
         geometry = geometry->NextSiblingElement("geometry")) {
        const str id(Attribute(*geometry, "id"));
        // ParseMesh's result can be ignored because its failures go through Fail, and the mOk test
        // then ends both loops. Several <mesh> children add their meshes under the same geometry
        // id.
        for (const TiXmlElement* mesh = geometry->FirstChildElement("mesh"); mesh && mOk;
             mesh = mesh->NextSiblingElement("mesh"))
            ParseMesh(id, *mesh);
    }
}

// The order is fixed: sources first, so that the POSITION input can be resolved, then the
// primitives, which need the positions. False means the error has already been reported.
bool TDAEModelParser::ParseMesh(const str& geometryId, const TiXmlElement& mesh)
{
    for (const TiXmlElement* source = mesh.FirstChildElement("source"); source;
         source = source->NextSiblingElement("source"))
        if (!ParseSource(*source))
            return false;
    // Stays null when no <vertices> names a POSITION; that fails later, once a primitive has a
    // VERTEX input. If there are several, the last one wins.
    const TAccessor* positions = nullptr;
    for (const TiXmlElement* vertices = mesh.FirstChildElement("vertices"); vertices;
         vertices = vertices->NextSiblingElement("vertices"))
        for (const TiXmlElement* input = vertices->FirstChildElement("input"); input;
             input = input->NextSiblingElement("input"))
            if (Attribute(*input, "semantic") == "POSITION") {
                const auto found = mFloatSources.find(Reference(*input, "source"));
                if (found == mFloatSources.end())
                    return Fail(*input, "names no float source");
                positions = &found->second;
            }
    // Meshes are made kind by kind in this order, not in document order, and each element becomes
    // a mesh of its own. Kinds not listed here, such as polylist, make none.
    for (const char* kind : {"triangles", "trifans", "tristrips", "lines", "linestrips"})
        for (const TiXmlElement* element = mesh.FirstChildElement(kind); element;
             element = element->NextSiblingElement(kind))
            if (!ParseMeshTypeElement(geometryId, *element, positions))
                return false;
    return true;
}

// Reads a source in two steps: its arrays are stored by array id, then its accessor is turned into
// a view of an array, stored by source id. An accessor may therefore refer to an array read with
// an earlier source. For both, the first entry with an id is kept and later ones are passed over.
bool TDAEModelParser::ParseSource(const TiXmlElement& source)
{
    if (const TiXmlElement* array = source.FirstChildElement("float_array")) {
        const std::string id(Attribute(*array, "id"));
        if (!mFloatArrays.count(id)) {
            unsigned count = 0;
            if (!UnsignedAttribute(*array, "count", 0, INT_MAX, count))
                return Fail(*array, "has a bad count");
            const std::vector<std::string_view> words = SplitWords(Text(*array));
            // Surplus words are ignored; too few must fail here, since the loop below indexes
            // words up to count.
            if (words.size() < count)
                return Fail(*array, "holds fewer values than its count");
            std::vector<float> values(count);
            for (unsigned i = 0; i < count; ++i)
                if (!ParseNumber(words[i], values[i]))
                    return Fail(*array, "holds a value that is not a number");
            mFloatArrays.emplace(id, std::move(values));
        }
    }
    for (const char* kind : {"Name_array", "IDREF_array"})
        if (const TiXmlElement* array = source.FirstChildElement(kind)) {
            const std::string id(Attribute(*array, "id"));
            // Moves on to the other array kind rather than returning, so the accessor further down
            // is still read.
            if (mNameArrays.count(id))
                continue;
            unsigned count = 0;
            if (!UnsignedAttribute(*array, "count", 0, INT_MAX, count))
                return Fail(*array, "has a bad count");
            const std::vector<std::string_view> words = SplitWords(Text(*array));
            if (words.size() < count)
                return Fail(*array, "holds fewer names than its count");
            // The entry is created only after the checks, so a failed array leaves no empty list
            // behind under its id.
            std::vector<str>& names = mNameArrays[id];
            for (unsigned i = 0; i < count; ++i)
                names.emplace_back(words[i]);
        }
    const std::string id(Attribute(source, "id"));
    if (mFloatSources.count(id) || mNameSources.count(id))
        return true;
    const TiXmlElement* accessor = Child(source.FirstChildElement("technique_common"), "accessor");
    // A source without an accessor is accepted but defines nothing, so an input naming it will
    // find no source.
    if (!accessor)
        return true;
    const auto names = mNameArrays.find(Reference(*accessor, "source"));
    if (names != mNameArrays.end()) {
        // A list of names (the joints of a skin): element e is word e * stride + offset.
        unsigned count = 0, offset = 0, stride = 1;
        if (!UnsignedAttribute(*accessor, "count", 0, INT_MAX, count) ||
            !UnsignedAttribute(*accessor, "offset", 0, INT_MAX, offset) ||
            !UnsignedAttribute(*accessor, "stride", 1, 1024, stride))
            return Fail(*accessor, "has a bad count, offset or stride");
        // A stride of 0 would make all elements read the same word.
        stride = std::max(stride, 1u);
        // The last element is checked in 64 bits, because count times stride can exceed 32. A
        // count of 3 with stride 1 and offset 0 reaches word 2 and needs three names. Testing
        // count first avoids count - 1 wrapping at 0.
        if (count > 0 && uint64_t(count - 1) * stride + offset >= names->second.size())
            return Fail(*accessor, "reaches past the end of its array");
        std::vector<str>& made = mNameSources[id];
        for (unsigned e = 0; e < count; ++e)
            made.push_back(names->second[size_t(e) * stride + offset]);
        return true;
    }
    const auto array = mFloatArrays.find(Reference(*accessor, "source"));
    if (array == mFloatArrays.end())
        return true; // an int source: not used here
    TAccessor made;
    if (!UnsignedAttribute(*accessor, "count", 0, INT_MAX, made.mCount) ||
        !UnsignedAttribute(*accessor, "offset", 0, INT_MAX, made.mOffset) ||
        !UnsignedAttribute(*accessor, "stride", 1, 1024, made.mStride))
        return Fail(*accessor, "has a bad count, offset or stride");
    made.mStride = std::max(made.mStride, 1u);
    // index is the running position inside one element. An unnamed param advances it without being
    // recorded, as COLLADA uses nameless params for values to skip: float params X, unnamed, Z
    // give mComponents {0, 2} and leave index at 3. One named float4x4 gives 0 to 15.
    unsigned index = 0;
    for (const TiXmlElement* param = accessor->FirstChildElement("param"); param;
         param = param->NextSiblingElement("param")) {
        const unsigned components = ComponentCount(std::string(Attribute(*param, "type")));
        for (unsigned c = 0; c < components; ++c, ++index)
            if (!Attribute(*param, "name").empty())
                made.mComponents.push_back(index);
    }
    // Every element the accessor promises must lie inside its array.
    if (made.mCount > 0) {
        // Skipped components count towards the reach too. Four elements of three floats at stride
        // 3 and offset 0 end at 3 * 3 + 0 + 3 - 1 = 11, so the array needs 12 values.
        // ReadComponent relies on this check and tests only the element number.
        const uint64_t last = uint64_t(made.mCount - 1) * made.mStride + made.mOffset + std::max(index, 1u) - 1;
        if (last >= array->second.size())
            return Fail(*accessor, "reaches past the end of its array");
        // Points into mFloatArrays, so that entry must outlive the accessor. It is set only for a
        // count above 0; ReadComponent handles an accessor without an array.
        made.mArray = &array->second;
    }
    mFloatSources.emplace(id, std::move(made));
    return true;
}

// Each library gives at most one animation, holding the channels of all its <animation> children.
// Channels gathered before a failure are dropped with the local list.
void TDAEModelParser::ReadAllAnimations(const TiXmlElement& root)
{
    for (const TiXmlElement* library = root.FirstChildElement("library_animations"); library && mOk;
         library = library->NextSiblingElement("library_animations")) {
        std::vector<TAnimationChannel> channels;
        float duration = 0;
        for (const TiXmlElement* animation = library->FirstChildElement("animation"); animation;
             animation = animation->NextSiblingElement("animation"))
            if (!ParseAnimations(*animation, channels, duration))
                return;
        if (!channels.empty())
            mAnimations.push_back(std::make_shared<TSkeletalAnimation>(str("animation"), channels, duration));
    }
}

// Appends to channels and raises duration, both shared by the whole library. Channels this reader
// does not handle are skipped quietly; data that contradicts itself fails the file.
bool TDAEModelParser::ParseAnimations(const TiXmlElement& animation, std::vector<TAnimationChannel>& channels,
                                      float& duration)
{
    for (const TiXmlElement* source = animation.FirstChildElement("source"); source;
         source = source->NextSiblingElement("source"))
        if (!ParseSource(*source))
            return false;
    for (const TiXmlElement* channel = animation.FirstChildElement("channel"); channel;
         channel = channel->NextSiblingElement("channel")) {
        // Only whole node transforms ("node/transform", "node/matrix") are animated.
        const std::string_view target = Attribute(*channel, "target");
        // The part before the cut is the node's name: "Hip/transform" gives "Hip". A parenthesis
        // after it, as in "Hip/transform(3)(0)", addresses a single matrix entry, and such a
        // channel is skipped.
        size_t cut = target.find("/transform");
        if (cut == std::string_view::npos)
            cut = target.find("/matrix");
        if (cut == std::string_view::npos || target.find('(', cut) != std::string_view::npos)
            continue;
        const std::string samplerId = Reference(*channel, "source");
        // The sampler is looked for only inside this <animation>; a channel whose sampler is
        // elsewhere is skipped.
        const TiXmlElement* sampler = animation.FirstChildElement("sampler");
        while (sampler && Attribute(*sampler, "id") != samplerId)
            sampler = sampler->NextSiblingElement("sampler");
        if (!sampler)
            continue;
        const TAccessor* times = nullptr;
        const TAccessor* values = nullptr;
        for (const TiXmlElement* input = sampler->FirstChildElement("input"); input;
             input = input->NextSiblingElement("input")) {
            // An unknown source leaves a null, which skips the channel below. Other semantics,
            // such as INTERPOLATION, have no effect.
            const auto found = mFloatSources.find(Reference(*input, "source"));
            const TAccessor* source = found == mFloatSources.end() ? nullptr : &found->second;
            if (Attribute(*input, "semantic") == "INPUT")
                times = source;
            else if (Attribute(*input, "semantic") == "OUTPUT")
                values = source;
        }
        if (!times || !values)
            continue;
        // Rejecting a count of 0 also protects mCount - 1 below from wrapping. Equal counts let
        // one key number index both times and matrices.
        if (times->mCount == 0 || values->mCount != times->mCount)
            return Fail(*sampler, "does not hold one 4x4 matrix per key time");
        // The time of the last key is taken as the channel's end, which relies on key times in
        // ascending order. The longest channel sets the duration.
        float last = 0;
        if (!ReadComponent(*sampler, *times, times->mCount - 1, 0, last))
            return false;
        duration = std::max(duration, last);
        // The reference is valid only until the next emplace_back on channels, so the channel is
        // filled completely before the loop goes on. Its translations, scales and rotations get
        // one entry per key and stay parallel.
        TAnimationChannel& made = channels.emplace_back(str(target.substr(0, cut)));
        for (unsigned key = 0; key < times->mCount; ++key) {
            TMat4 m;
            if (!ReadMat4(*sampler, *values, key, mUnitScale, m))
                return false;
            // Translation from the fourth column, scale from the lengths of the first three
            // columns, rotation from what remains.
            made.mTranslations.emplace_back(m.m[0][3], m.m[1][3], m.m[2][3]);
            // The translation has to be stored before this loop, which clears the fourth column. A
            // column of (0, 2, 0) gives a scale of 2 and is left as (0, 1, 0), so FromMatrix sees
            // the axes without their scale.
            TVec3 scale;
            for (int column = 0; column < 3; ++column) {
                TVec3 axis(m.m[0][column], m.m[1][column], m.m[2][column]);
                (column == 0 ? scale.x : column == 1 ? scale.y : scale.z) = axis.Length();
                axis.Normalize();
                m.m[0][column] = axis.x;
                m.m[1][column] = axis.y;
                m.m[2][column] = axis.z;
                m.m[column][3] = 0;
            }
            made.mScales.push_back(scale);
            TQuat rotation;
            rotation.FromMatrix(m);
            // The quaternion is brought to unit length. One of length 0 cannot be divided and
            // becomes the identity (0, 0, 0, 1).
            const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y +
                                           rotation.z * rotation.z + rotation.w * rotation.w);
            made.mRotations.push_back(length > 0 ? (1 / length) * rotation : TQuat(0, 0, 0, 1));
        }
    }
    return true;
}

// Collects which source and index offset feed each vertex attribute, then has ReadIndices fill the
// indices and AddMesh build the mesh. positions comes from ParseMesh and may be null.
bool TDAEModelParser::ParseMeshTypeElement(const str& geometryId, const TiXmlElement& element,
                                           const TAccessor* positions)
{
    TPrimitive primitive;
    // Of several TEXCOORD inputs the one with the lowest set is used, whatever their order: sets
    // 2, 0, 1 leave set 0. On a tie the first stays.
    int lowestSet = INT_MAX;
    for (const TiXmlElement* input = element.FirstChildElement("input"); input;
         input = input->NextSiblingElement("input"), ++primitive.mInputs) {
        const std::string_view semantic = Attribute(*input, "semantic");
        unsigned offset = 0, set = 0;
        if (Attribute(*input, "offset").empty() || !UnsignedAttribute(*input, "offset", 0, 1024, offset) ||
            !UnsignedAttribute(*input, "set", 0, INT_MAX, set))
            return Fail(*input, "has no offset, or a bad offset or set");
        // Finding no source is normal for VERTEX, which names the <vertices> element; its data
        // comes from positions. A NORMAL or COLOR without a float source counts as absent.
        const auto found = mFloatSources.find(Reference(*input, "source"));
        const TAccessor* source = found == mFloatSources.end() ? nullptr : &found->second;
        if (semantic == "VERTEX") {
            if (!positions)
                return Fail(element, "has no POSITION source");
            primitive.mPosition = {positions, offset};
        } else if (semantic == "TEXCOORD" && source && int(set) < lowestSet) {
            lowestSet = int(set);
            primitive.mTexCoord = {source, offset};
        } else if (semantic == "NORMAL" && set == 0) {
            primitive.mNormal = {source, offset};
        } else if (semantic == "COLOR" && set == 0) {
            primitive.mColor = {source, offset};
        }
    }
    if (!primitive.mPosition.mSource)
        return Fail(element, "has no VERTEX input");
    // AddMesh reads group[offset] without a check of its own, so an offset beyond the group would
    // read the next group or run past the indices.
    for (const TInput* input : {&primitive.mPosition, &primitive.mNormal, &primitive.mColor, &primitive.mTexCoord})
        if (input->mSource && input->mOffset >= primitive.mInputs)
            return Fail(element, "has an input offset past its index group");
    if (!ReadIndices(element, primitive))
        return false;
    return AddMesh(geometryId, element, primitive);
}

// Leaves in mIndices whole groups of mInputs indices, in list order, whatever the element's kind.
// mInputs is at least 1 here, because the caller has required a VERTEX input; the modulo and
// division below depend on that.
bool TDAEModelParser::ReadIndices(const TiXmlElement& element, TPrimitive& primitive)
{
    const std::string_view kind = element.Value();
    const bool list = kind == "triangles" || kind == "lines";
    primitive.mDrawType = kind == "triangles"   ? kDrawTriangles
                          : kind == "lines"     ? kDrawLines
                          : kind == "trifans"   ? kDrawTriangleFan
                          : kind == "tristrips" ? kDrawTriangleStrip
                                                : kDrawLineStrip;
    unsigned count = 0;
    if (!UnsignedAttribute(element, "count", 0, INT_MAX, count) || count == 0)
        return Fail(element, "has no count");
    // A list's first "p" holds all its primitives; each "p" of a strip or fan is one strip or
    // fan, turned into a list here so that one mesh holds them all.
    unsigned read = 0;
    // The continue in the list branch still runs ++read, which is what ends the loop after a
    // list's first <p>.
    for (const TiXmlElement* p = element.FirstChildElement("p"); p && (read == 0 || !list);
         p = p->NextSiblingElement("p"), ++read) {
        std::vector<unsigned> values;
        for (std::string_view word : SplitWords(Text(*p))) {
            unsigned value = 0;
            if (!ParseNumber(word, value))
                return Fail(*p, "holds an index that is not a whole number");
            values.push_back(value);
        }
        if (list) {
            // Two triangles with three inputs need 2 * 3 * 3 = 18 indices. The product is taken in
            // 64 bits because count alone may be near INT_MAX.
            const uint64_t expected = uint64_t(count) * primitive.mInputs * (kind == "triangles" ? 3 : 2);
            if (values.size() < expected)
                return Fail(*p, "holds fewer indices than its count");
            // Cuts off surplus indices, so that AddMesh, stepping by mInputs, meets whole groups
            // only.
            values.resize(size_t(expected));
            primitive.mIndices = std::move(values);
            continue;
        }
        if (values.size() % primitive.mInputs != 0)
            return Fail(*p, "does not hold whole index groups");
        // Each position from Unroll copies one full group: with two inputs, vertex 3 copies values
        // 6 and 7.
        for (unsigned vertex : Unroll(primitive.mDrawType, unsigned(values.size() / primitive.mInputs)))
            primitive.mIndices.insert(primitive.mIndices.end(), values.begin() + vertex * primitive.mInputs,
                                      values.begin() + (vertex + 1) * primitive.mInputs);
    }
    if (!list) {
        // A strip or fan too short to draw anything still counts as read.
        if (read != count)
            return Fail(element, "holds a different number of <p> than its count");
        // Changed only after the loop, because Unroll needs the strip or fan type for each <p>.
        primitive.mDrawType = primitive.mDrawType == kDrawLineStrip ? kDrawLines : kDrawTriangles;
    }
    // Reached by a list without a <p>, and by strips or fans that are all too short.
    if (primitive.mIndices.empty())
        return Fail(element, "has no indices");
    return true;
}

// Reads component c of element e. A component the source does not have gives 0 and still succeeds,
// so positions with only X and Y get a Z of 0.
bool TDAEModelParser::ReadComponent(const TiXmlElement& element, const TAccessor& accessor, unsigned e, unsigned c,
                                    float& value)
{
    value = 0;
    // Without an array the value is 0 whatever the index, so this test comes before the range
    // check.
    if (!accessor.mArray)
        return true;
    if (e >= accessor.mCount)
        return Fail(element, "holds an index past the end of its source");
    // With stride 3, offset 0 and components {0, 1, 2}, component 2 of element 4 is value 4 * 3 +
    // 0 + 2 = 14.
    if (c < accessor.mComponents.size())
        value = (*accessor.mArray)[size_t(e) * accessor.mStride + accessor.mOffset + accessor.mComponents[c]];
    return true;
}

bool TDAEModelParser::ReadMat4(const TiXmlElement& element, const TAccessor& accessor, unsigned e, float scale,
                               TMat4& matrix)
{
    // Checked up front because ReadComponent would quietly fill missing entries with 0.
    if (accessor.mComponents.size() < 16)
        return Fail(element, "does not hold 4x4 matrices");
    // Values come row by row: number 7 goes to m[1][3], the y translation.
    for (unsigned c = 0; c < 16; ++c)
        if (!ReadComponent(element, accessor, e, c, matrix.m[c / 4][c % 4]))
            return false;
    // Only the translation is a length; scaling the 3x3 part as well would apply the unit a second
    // time to vertices AddMesh has already scaled.
    for (int row = 0; row < 3; ++row)
        matrix.m[row][3] *= scale;
    return true;
}

// Reads a matrix written as an element's own text, in the same row order and with the same unit
// handling as ReadMat4. Words after the sixteenth are ignored.
bool TDAEModelParser::ScanMatrix(const TiXmlElement& element, TMat4& matrix)
{
    const std::vector<std::string_view> words = SplitWords(Text(element));
    if (words.size() < 16)
        return Fail(element, "holds fewer than 16 values");
    for (unsigned c = 0; c < 16; ++c)
        if (!ParseNumber(words[c], matrix.m[c / 4][c % 4]))
            return Fail(element, "holds a value that is not a number");
    for (int row = 0; row < 3; ++row)
        matrix.m[row][3] *= mUnitScale;
    return true;
}

// Appends one record for each primitive element of the geometry and keeps what records already
// holds. When the geometry made no mesh it returns false, reports nothing and leaves records
// alone.
bool TDAEModelParser::FindMesh(TMeshRecords& records, const str& geometryId) const
{
    const auto found = mGeometryMeshes.find(geometryId);
    if (found == mGeometryMeshes.end())
        return false;
    records.insert(records.end(), found->second.begin(), found->second.end());
    return true;
}

bool TDAEModelParser::AddMesh(const str& geometryId, const TiXmlElement& element, const TPrimitive& primitive)
{
    // With a normal the colour is dropped; a colour alone makes lit vertices.
    const bool lit = primitive.mColor.mSource && !primitive.mNormal.mSource;
    // With neither normal nor colour this is the normal input without a source, and the vertices
    // get a zero normal.
    const TInput& second = lit ? primitive.mColor : primitive.mNormal;
    std::vector<TVert> verts;
    std::vector<TLitVert> litVerts;
    std::vector<unsigned short> indices;
    // COLLADA indexes each attribute separately, while a mesh has one index per vertex, so each
    // distinct triple of indices becomes one vertex. Triples (5, 2, 7), (5, 3, 7), (5, 2, 7) give
    // two vertices and the indices 0, 1, 0.
    std::map<std::array<int64_t, 3>, unsigned short> made;
    // Records which vertices came from each position index; in the example above position 5 maps
    // to 0 and 1. Data given per position can reach all its copies this way.
    std::map<unsigned, std::vector<unsigned short>> origins;
    const unsigned* group = primitive.mIndices.data();
    // Captures group by reference, so it reads whichever group the loop has selected. An absent
    // input gives INT_MIN, which no unsigned index can equal.
    const auto indexOf = [&](const TInput& input) -> int64_t {
        return input.mSource ? int64_t(group[input.mOffset]) : int64_t(INT_MIN);
    };
    for (size_t k = 0; k < primitive.mIndices.size(); k += primitive.mInputs) {
        group = primitive.mIndices.data() + k;
        const std::array<int64_t, 3> key = {indexOf(primitive.mPosition), indexOf(second),
                                            indexOf(primitive.mTexCoord)};
        const auto found = made.find(key);
        if (found != made.end()) {
            indices.push_back(found->second);
            continue;
        }
        // Tested after the lookup, so a full mesh can still reuse its vertices. The highest number
        // handed out is 65535, which just fits an unsigned short.
        if (made.size() == kMaxVertices)
            return Fail(element, "makes more than 65536 vertices");
        float position[3], other[3] = {0, 0, 0}, uv[2] = {0, 0};
        for (unsigned c = 0; c < 3; ++c)
            if (!ReadComponent(element, *primitive.mPosition.mSource, unsigned(key[0]), c, position[c]))
                return false;
        if (second.mSource)
            for (unsigned c = 0; c < 3; ++c)
                if (!ReadComponent(element, *second.mSource, unsigned(key[1]), c, other[c]))
                    return false;
        // A v of 0.25 becomes 0.75. A source with a single component has no v to flip, so v stays
        // 0 rather than turning into 1.
        if (const TAccessor* texCoords = primitive.mTexCoord.mSource) {
            for (unsigned c = 0; c < 2; ++c)
                if (!ReadComponent(element, *texCoords, unsigned(key[2]), c, uv[c]))
                    return false;
            // The vertical texture axis runs the other way.
            uv[1] = texCoords->mComponents.size() >= 2 ? 1 - uv[1] : 0;
        }
        const TVec3 scaled(position[0] * mUnitScale, position[1] * mUnitScale, position[2] * mUnitScale);
        // Must be taken before the emplace, which changes the size. Each new triple adds exactly
        // one entry to verts or litVerts, so the number is also the vertex's place in that list.
        const unsigned short number = (unsigned short)made.size();
        made.emplace(key, number);
        indices.push_back(number);
        origins[unsigned(key[0])].push_back(number);
        if (lit)
            litVerts.push_back({scaled, TColor32(TColor(other[0], other[1], other[2], 1)), TVec2(uv[0], uv[1])});
        else
            verts.push_back({scaled, TVec3(other[0], other[1], other[2]), TVec2(uv[0], uv[1])});
    }
    std::shared_ptr<TMesh> mesh =
        lit ? std::make_shared<TMeshImpl>(geometryId, std::move(litVerts), indices, primitive.mDrawType)
            : std::make_shared<TMeshImpl>(geometryId, std::move(verts), indices, primitive.mDrawType);
    // The key is the mesh's bare address, which stays unique because mMeshes and mGeometryMeshes
    // hold the mesh. Nothing is stored before this point, so a primitive that fails leaves no
    // partial mesh.
    mVertexOrigins[mesh.get()] = std::move(origins);
    mGeometryMeshes[geometryId].push_back({mesh, str(Attribute(element, "material")), str(), str()});
    mMeshes.push_back(mesh);
    return true;
}

} // namespace CV50
