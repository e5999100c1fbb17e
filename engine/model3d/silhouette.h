// TSilhouette: builds the screen-space outline strips of an unlit triangle mesh as seen from
// the camera: the line where the per-vertex facing value (the normal against the direction
// from the eye) changes sign, interpolated inside each triangle, widened to a strip of the
// outline width. The inking effect draws the result as pre-transformed vertices. The output
// and facing buffers are shared by all silhouettes and only grow: main thread only.
#pragma once
#include "core/color.h"
#include "core/mat.h"
#include "core/rect.h"
#include "render/vertex_set.h"

#include <vector>

namespace CV50 {

class TSilhouette {
public:
    // Takes the world, view and projection matrices and the viewport from the renderer.
    TSilhouette(float width, const TColor& color);
    // With the camera given: worldView (world × view) and projection for row vectors.
    TSilhouette(float width, const TColor& color, const TMat4& worldView, const TMat4& projection,
                const TRect& viewport);
    virtual ~TSilhouette() = default;

    // The outline of the triangle list (the indices, or the vertices in order when there are
    // none): 6 records a segment, valid until the next Build. Triangles with an index past the
    // vertices are skipped. Every record filled takes this silhouette's colour.
    TTransformedLitVert* Build(const TVert* verts, unsigned count, const unsigned short* indices, unsigned numIndices,
                               unsigned& numOut);
    // Frees the shared buffers (at engine shutdown); a later Build starts them again.
    static void ReleaseStaticBuffers();
    // The output buffer's capacity in records.
    static unsigned GetCapacity() { return unsigned(sSilhouetteVerts.size()); }

private:
    void AllocVerts(unsigned count);
    void AllocTransformedVerts(unsigned count);
    unsigned ProcessTris(const TVert* verts, unsigned count, const unsigned short* indices, unsigned numIndices);
    void MakeEdge(unsigned index, const TVec3& p0, const TVec3& p1);
    TVec3 ToScreen(const TVec3& point) const;

    float mWidth;
    TMat4 mWorldView;
    TMat4 mCombined;
    TRect mViewport;
    TColor32 mColor;

    static std::vector<float> sDotProducts;
    static std::vector<TTransformedLitVert> sSilhouetteVerts;
};

} // namespace CV50
