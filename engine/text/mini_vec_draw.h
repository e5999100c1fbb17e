// TQnMiniVecDraw: the scan-line rasteriser for glyph outlines and the boxes of text drawing.
// It fills lines and quadratic curves with 4 x 4 anti-aliasing, adds up to two round-capped
// strokes around every segment, applies italic slant, scale and rotation, and writes one-pixel
// high coloured spans either to the current render target (as line batches) or into the
// pixels of a locked texture. Every shape is remembered as spans keyed by its outline and
// transform, so a glyph drawn again is replayed in the current colours; on the render target a
// shape replayed often enough is drawn from its pictures in the glyph atlas instead.
// Main thread, inside a frame.
#pragma once
#include "core/color.h"
#include "render/vertex_set.h"
#include "text/glyph_atlas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace CV50 {

class T2dEffect;
class TTexture;

class TQnMiniVecDraw {
public:
    static TQnMiniVecDraw* GetInstance();
    static void DestroyInstance();

    bool Start(float x, float y, const std::shared_ptr<TTexture>& texture);
    // Draws an outline with its origin at the pen plus (dx, dy) quarter pixels. Shapes drawn
    // from short-lived buffers pass cache = false (their address is no lasting key).
    void Draw(const uint8_t* outline, int dx, int dy, bool cache = true);
    void SetColor(int index, const TColor& color, float alphaFactor);
    void Flush();
    void Stop();
    void Calibrate();

    // Cached shapes, their span records and the atlas's pictures (for tests and statistics).
    size_t GetCacheEntryCount() const { return mCache.size(); }
    size_t GetSpanRecordCount() const { return mSpans.size(); }
    size_t GetPictureCount() const { return mAtlas.GetPictureCount(); }

    // The transform of the next Draw calls.
    float mScaleX = 1, mScaleY = 1;
    float mRotCos = 1, mRotSin = 0;
    std::array<float, 2> mStrokeWidth{0, 0};
    bool mItalic = false;

    // Colour indexes with a fixed meaning.
    static constexpr int kMainColor = 1;
    static constexpr int kStroke0Color = 255;
    static constexpr int kStroke1Color = 254;

private:
    TQnMiniVecDraw();
    ~TQnMiniVecDraw();
    TQnMiniVecDraw(const TQnMiniVecDraw&) = delete;
    TQnMiniVecDraw& operator=(const TQnMiniVecDraw&) = delete;

    struct Edge {
        float x0, y0, x1, y1;
        int nextInRow;
        float x, slope;
        uint8_t color, layer;
    };
    struct SpanRecord {
        int16_t x0, x1, y;
        uint8_t entry, plane;
    };
    struct Key {
        const uint8_t* outline;
        uint8_t subX, subY, italic;
        float scaleX, scaleY, stroke0, stroke1, rotCos, rotSin;
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    static constexpr int kPlaneWidth = 3200;
    static constexpr int kPlaneOrigin = 1600;
    static constexpr int kBatchSpans = 128;
    // Beyond this many span records the cache starts again, so text drawn at ever-changing
    // scales (animated sprites) cannot grow memory without end.
    static constexpr size_t kMaxSpanRecords = size_t(1) << 22;

    bool GetPixelAccess(const std::shared_ptr<TTexture>& texture);
    void ReleasePixelAccess();
    void Rasterise(const uint8_t* outline, int subX, int subY, int rowBase);
    void AddSegment(float x0, float y0, float x1, float y1, int layer, uint8_t fill);
    void AddStroke(int stroke, float x0, float y0, float x1, float y1);
    void AddEdge(float x0, float y0, float x1, float y1, int layer, uint8_t fill);
    void ScanConvert(int subX, int subY, int rowBase);
    void EmitSpan(int x0, int x1, int plane);
    void ConvertCoverage(int row);
    void OutputSpan(int x0, int x1, int row, uint8_t entry, int plane);
    void Replay(size_t first, int rowBase);
    // Draws a cached shape as one textured quad per plane when the atlas has all its pictures
    // (and asks for those it lacks); false when the spans must be drawn.
    bool ReplayPictures(size_t first, int x, int rowBase);
    void AddVertexPair(float x0, float x1, float y, TColor32 color);

    static TQnMiniVecDraw* mInstance;

    std::array<TPreScaledTransformedLitVert, 2 * kBatchSpans> mBatch{};
    int mBatchCount = 0;

    std::vector<Edge> mEdges;
    std::vector<int> mRows;
    int mFirstRow = 0, mLastRow = 0, mRowOffset = 0;

    int mPenX = 0, mPenY = 0, mPhaseX = 0, mPhaseY = 0, mShapeX = 0;

    std::array<std::array<uint8_t, kPlaneWidth + 2>, 4> mCoverage{};
    int mTouchedLow = kPlaneWidth, mTouchedHigh = -1;
    std::array<bool, 4> mDirty{};
    int mPlaneOfSpan = 0;

    std::array<std::array<TColor32, 32>, 4> mRamps{};
    std::array<TColor, 256> mColors{};

    std::unordered_map<Key, size_t, KeyHash> mCache;
    TGlyphAtlas mAtlas;
    std::weak_ptr<T2dEffect> mAtlasEffect; // the default effect of the renderer the pictures belong to
    std::vector<SpanRecord> mSpans;
    bool mRecording = false;
    int mRecordRowBase = 0;

    float mOffsetX0 = 0.5f, mOffsetX1 = 0.5f, mOffsetY = 0.5f;

    std::shared_ptr<TTexture> mTarget;
    TColor32* mPixels = nullptr;
    unsigned mWidth = 0, mHeight = 0, mPitch = 0;
};

// Rounds half away from zero, as every pixel and quarter-pixel position of text is taken.
inline int RoundToInt(float v)
{
    return int(v >= 0 ? v + 0.5f : v - 0.5f);
}

// The box (x0, y0)-(x1, y1) in whole font units (-256..255), filled in colour 1.
void DrawBox(TQnMiniVecDraw& draw, int x0, int y0, int x1, int y1, int dx, int dy);
// Appends a move (4) or line (5) command with both coordinates in whole font units.
void InsertItem(uint8_t*& cursor, uint8_t code, int x, int y);

} // namespace CV50
