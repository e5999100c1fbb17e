// TQnMiniVecDraw: outline parsing, edge lists, scan conversion with 4 x 4 samples, coverage
// rows, span output and the span cache.
#include "text/mini_vec_draw.h"

#include "render/effect.h"
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "render/texture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace CV50 {

TQnMiniVecDraw* TQnMiniVecDraw::mInstance = nullptr;

namespace {

// Division rounding down for a positive b, where C++ would round toward zero: FloorDiv(-1, 4) is
// -1, not 0, so shapes left of or above the origin land on the right pixel.
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Remainder that matches FloorDiv and stays in 0..b-1: FloorMod(-1, 4) is -1 + 4 = 3.
int FloorMod(int a, int b)
{
    return a - FloorDiv(a, b) * b;
}

// Quarter-pixel row of a y: rows are whole numbers below the value (a negative whole number
// belongs to the row below it, as the sample rows are laid out).
int RowOf(float y)
{
    return y >= 0 ? int(y) : int(y - 1);
}


// Signed 16-bit value, low byte first, built from single bytes so that p needs no alignment: 0x80
// 0xFF gives -128.
int16_t ReadS16(const uint8_t* p)
{
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

// The coverage plane of a colour index: the two strokes and the main colour have planes of
// their own, every other index shares plane 2.
int PlaneOf(int index)
{
    switch (index) {
    case TQnMiniVecDraw::kStroke0Color:
        return 0;
    case TQnMiniVecDraw::kStroke1Color:
        return 1;
    case TQnMiniVecDraw::kMainColor:
        return 3;
    default:
        return 2;
    }
}

// Unit points of the round caps, first half around the start, second half around the end.
constexpr float kCap6[][2] = {{0, 1}, {-1, 0}, {0, -1}, {0, -1}, {1, 0}, {0, 1}};
// Half circles in steps of 45 degrees, 0.7071 being the sine and cosine of 45.
constexpr float kCap10[][2] = {{0, 1},      {-0.7071f, 0.7071f}, {-1, 0}, {-0.7071f, -0.7071f}, {0, -1},
                               {0, -1},     {0.7071f, -0.7071f}, {1, 0},  {0.7071f, 0.7071f},   {0, 1}};
// Half circles in steps of 30 degrees, with 0.5 and 0.866 as sine and cosine.
constexpr float kCap14[][2] = {{0, 1},   {-0.5f, 0.866f},  {-0.866f, 0.5f}, {-1, 0},        {-0.866f, -0.5f},
                               {-0.5f, -0.866f}, {0, -1},  {0, -1},         {0.5f, -0.866f}, {0.866f, -0.5f},
                               {1, 0},   {0.866f, 0.5f},   {0.5f, 0.866f},  {0, 1}};

} // namespace

// The outline is compared by address, not by content, so a cached outline must keep its bytes
// unchanged for as long as its entry can be found.
bool TQnMiniVecDraw::Key::operator==(const Key& o) const
{
    return outline == o.outline && subX == o.subX && subY == o.subY && italic == o.italic && scaleX == o.scaleX &&
           scaleY == o.scaleY && stroke0 == o.stroke0 && stroke1 == o.stroke1 && rotCos == o.rotCos &&
           rotSin == o.rotSin;
}

// Mixes the same fields that operator== compares, so equal keys hash alike. The three small values
// take separate bytes of one word before mixing.
size_t TQnMiniVecDraw::KeyHash::operator()(const Key& k) const
{
    size_t h = std::hash<const void*>()(k.outline);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(size_t(k.subX) | size_t(k.subY) << 8 | size_t(k.italic) << 16);
    for (float f : {k.scaleX, k.scaleY, k.stroke0, k.stroke1, k.rotCos, k.rotSin})
        mix(std::hash<float>()(f));
    return h;
}

// Makes the drawer on first use; it then lives until DestroyInstance.
TQnMiniVecDraw* TQnMiniVecDraw::GetInstance()
{
    if (!mInstance)
        mInstance = new TQnMiniVecDraw();
    return mInstance;
}

void TQnMiniVecDraw::DestroyInstance()
{
    delete mInstance;
    mInstance = nullptr;
}

// A row bucket of -1 means no edge starts there. Rasterise relies on finding all buckets at -1 and
// doubles the table when a scale needs more rows.
TQnMiniVecDraw::TQnMiniVecDraw()
{
    mEdges.reserve(512);
    mRows.assign(4096, -1);
    Calibrate();
}

// Gives back a texture lock that is still held. Batched spans are drawn by Stop, not here.
TQnMiniVecDraw::~TQnMiniVecDraw()
{
    ReleasePixelAccess();
}

// Half a pixel moves line vertices from pixel corners to pixel centres; Flush takes the same
// offsets off again when it writes to a texture.
void TQnMiniVecDraw::Calibrate()
{
    mOffsetX0 = mOffsetX1 = mOffsetY = 0.5f;
}

// Splits the pen position into a whole pixel and a phase in quarter pixels: x = 10.6 gives pen 10
// and phase 42 - 40 = 2, and x = -0.3 gives pen -1 and phase -2 + 4 = 2. A null texture selects
// the renderer as target. The result is true even when the texture cannot be locked; Flush then
// drops the spans.
bool TQnMiniVecDraw::Start(float x, float y, const std::shared_ptr<TTexture>& texture)
{
    mPenX = int(std::floor(x));
    mPenY = int(std::floor(y));
    mPhaseX = int(std::floor(4 * x)) - 4 * mPenX;
    mPhaseY = int(std::floor(4 * y)) - 4 * mPenY;
    mPhaseX = std::clamp(mPhaseX, 0, 3);
    mPhaseY = std::clamp(mPhaseY, 0, 3);
    if (!texture) {
        if (TRenderer* renderer = TRenderer::PeekInstance())
            if (const auto& effect = renderer->GetDefault2dEffect())
                effect->SetTexture(nullptr);
    }
    // Batched spans belong to the old target, so Stop must draw them and unlock it before mTarget
    // changes. With an unchanged target the lock and the batch carry on.
    if (texture != mTarget) {
        Stop();
        mTarget = texture;
        if (mTarget)
            GetPixelAccess(mTarget);
    }
    return true;
}

// Locks for reading as well as writing because Flush blends with the pixels already there. The
// size is kept for clipping, and a null mPixels marks a failed lock.
bool TQnMiniVecDraw::GetPixelAccess(const std::shared_ptr<TTexture>& texture)
{
    mWidth = texture->GetWidth();
    mHeight = texture->GetHeight();
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture->Lock(&pixels, &pitch, TTexture::kLockReadWrite)) {
        mPixels = nullptr;
        return false;
    }
    mPixels = pixels;
    mPitch = pitch;
    return true;
}

// Unlocks only after a lock that succeeded, and must run while mTarget still holds the texture.
void TQnMiniVecDraw::ReleasePixelAccess()
{
    if (mPixels && mTarget)
        mTarget->Unlock();
    mPixels = nullptr;
}

// The order matters: Flush needs the target and its pixels, and unlocking needs the target.
// Pictures queued by ReplayPictures reach the atlas here, so they can be found only after a Stop.
void TQnMiniVecDraw::Stop()
{
    Flush();
    ReleasePixelAccess();
    mTarget.reset();
    mAtlas.Upload();
}

// Fills the ramp of the plane that the index belongs to; indices sharing plane 2 overwrite each
// other's ramp. Entry k is the colour at a coverage of k + 1 samples out of 16: with alpha 128,
// entry 7 gets 16 * 8 * 128 / 256 = 64, and entry 15 gets the full 128. Entries 16 to 31 serve
// pixels counted more than 16 times, where spans of one plane overlap.
void TQnMiniVecDraw::SetColor(int index, const TColor& color, float alphaFactor)
{
    index &= 255;
    mColors[size_t(index)] = color;
    const TColor32 packed(color);
    const int alpha = std::clamp(int(packed.Alpha() * std::max(alphaFactor, 0.0f)), 0, 255);
    std::array<TColor32, 32>& ramp = mRamps[size_t(PlaneOf(index))];
    for (int k = 0; k < 32; ++k) {
        const int a = k < 16 ? (16 * (k + 1) * alpha) / 256 : (255 * alpha) / 256;
        ramp[size_t(k)] = TColor32(packed.Red(), packed.Green(), packed.Blue(), uint8_t(a));
    }
}

// Draws an outline at the pen, moved by dx and dy in quarter pixels. Phase 2 with dx = -3 gives sx
// = -1, which is pixel -1 and subpixel 3. A cached shape is stored per subpixel position and
// transform but without pen or colours, so a replay takes the ramps set at that time.
void TQnMiniVecDraw::Draw(const uint8_t* outline, int dx, int dy, bool cache)
{
    if (!outline)
        return;
    const int sx = dx + mPhaseX, sy = dy + mPhaseY;
    const int subX = FloorMod(sx, 4), subY = FloorMod(sy, 4);
    mShapeX = FloorDiv(sx, 4);
    const int rowBase = mPenY + FloorDiv(sy, 4);

    if (cache) {
        const Key key{outline,      uint8_t(subX),  uint8_t(subY),  uint8_t(mItalic), mScaleX, mScaleY,
                      mStrokeWidth[0], mStrokeWidth[1], mRotCos, mRotSin};
        if (auto it = mCache.find(key); it != mCache.end()) {
            Replay(it->second, rowBase);
            return;
        }
        // Cache entries and atlas keys both hold indices into mSpans, so the three have to be
        // emptied together; otherwise an old index would name the spans of another shape.
        if (mSpans.size() > kMaxSpanRecords) {
            mCache.clear();
            mSpans.clear();
            mAtlas.Clear();
        }
        // The entry holds the index at which the shape's first span is about to be recorded.
        mCache.emplace(key, mSpans.size());
        mRecording = true;
        mRecordRowBase = rowBase;
    }
    Rasterise(outline, subX, subY, rowBase);
    if (mRecording) {
        // Entry 255 ends the shape's records. Ramp entries stop at 31, so no real span can be
        // taken for it. A shape without spans leaves just this record and replays as nothing.
        mSpans.push_back({0, 0, 0, 255, 0});
        mRecording = false;
    }
}

// Reads the outline's commands, collects edges through AddStroke and AddEdge, and scans them at
// command 8. No length is passed, so the walk ends only at command 8 or at a byte that is no
// command.
void TQnMiniVecDraw::Rasterise(const uint8_t* outline, int subX, int subY, int rowBase)
{
    // Room for the shape's rows around its origin, grown for large scales.
    const float extent = std::min(std::max({std::fabs(mScaleX), std::fabs(mScaleY), 0.0f}), 1000.0f);
    // Rows are quarter pixels: scale 1 gives 2048 of them, half above the origin and half below.
    // The cap on the extent bounds the table's size.
    const int rows = int(1 + extent) * 1024;
    if (int(mRows.size()) < rows) {
        size_t size = mRows.size();
        while (size < size_t(rows))
            size *= 2;
        mRows.resize(size, -1);
    }
    mRowOffset = rows / 2;
    mEdges.clear();
    mFirstRow = INT_MAX;
    mLastRow = INT_MIN;

    SetColor(0, TColor(0, 0, 0, 0), 1.0f);
    // Layers 0 and 1 are the strokes, 2 and 3 the fills. Command 1 moves on to layer 3 and makes
    // later fill indices count from the colours defined so far: after two colours, fill 1 means
    // index 3.
    int layer = 2, colorCount = 0, colorBase = 0;
    uint8_t fill1 = 0, fill2 = 0;
    float curX = 0, curY = 0;
    // Adds one straight piece from the current point, with its strokes when their width is not
    // zero, and moves the current point to its end.
    auto segment = [&](float x, float y) {
        for (int stroke = 0; stroke < 2; ++stroke)
            if (mStrokeWidth[size_t(stroke)] != 0)
                AddStroke(stroke, curX, curY, x, y);
        AddEdge(curX, curY, x, y, layer, fill1 ? fill1 : fill2);
        curX = x;
        curY = y;
    };
    constexpr float kUnit = 1.0f / 128.0f;
    for (const uint8_t* p = outline;;) {
        switch (*p) {
        case 1:
            layer = std::min(layer + 1, 3);
            colorBase = colorCount;
            fill1 = fill2 = 0;
            p += 1;
            break;
        case 2:
        case 3: {
            const uint8_t color = p[1] ? uint8_t(p[1] + colorBase) : 0;
            (*p == 2 ? fill1 : fill2) = color;
            p += 2;
            break;
        }
        case 4:
            curX = ReadS16(p + 1) * kUnit;
            curY = ReadS16(p + 3) * kUnit;
            p += 5;
            break;
        case 5:
            segment(ReadS16(p + 1) * kUnit, ReadS16(p + 3) * kUnit);
            p += 5;
            break;
        case 6: {
            // The start is saved because each call of segment moves the current point. The curve
            // becomes three straight pieces, and at i = 3 u is exactly 0, so it ends precisely on
            // x1, y1 and the outline stays closed.
            const float x0 = curX, y0 = curY;
            const float cx = ReadS16(p + 1) * kUnit, cy = ReadS16(p + 3) * kUnit;
            const float x1 = ReadS16(p + 5) * kUnit, y1 = ReadS16(p + 7) * kUnit;
            for (int i = 1; i <= 3; ++i) {
                const float t = i / 3.0f, u = 1 - t;
                segment(u * u * x0 + 2 * t * u * cx + t * t * x1, u * u * y0 + 2 * t * u * cy + t * t * y1);
            }
            p += 9;
            break;
        }
        case 7:
            ++colorCount;
            SetColor(colorCount, TColor(p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, 1.0f), 1.0f);
            p += 4;
            break;
        case 8:
            ScanConvert(subX, subY, rowBase);
            return;
        default:
            // Not a command: the stream is damaged, nothing of it is drawn.
            for (int row = std::max(mFirstRow, 0); row <= mLastRow; ++row)
                mRows[size_t(row)] = -1;
            return;
        }
    }
}

// Turns one segment into a closed ring with rounded ends, its first half of points around the
// start and the second around the end. The offsets are divided by the scale that AddEdge
// multiplies in later: with equal scales, width 1 reaches 4 samples, one pixel, to each side at
// any size. Wider strokes get rounder caps.
void TQnMiniVecDraw::AddStroke(int stroke, float x0, float y0, float x1, float y1)
{
    const float w = mStrokeWidth[size_t(stroke)];
    const float length = std::hypot(x1 - x0, y1 - y0);
    // A segment without length has no direction, and it or a zero scale would divide by zero
    // below.
    if (length == 0 || mScaleX == 0 || mScaleY == 0)
        return;
    const float g = 4 * w / mScaleY * (y1 - y0) / length;
    const float f = 4 * w / mScaleX * (x1 - x0) / length;
    const float(*cap)[2] = w > 4 ? kCap14 : w > 2 ? kCap10 : kCap6;
    const int points = w > 4 ? 14 : w > 2 ? 10 : 6;
    float px[14], py[14];
    for (int i = 0; i < points; ++i) {
        const float x = i < points / 2 ? x0 : x1, y = i < points / 2 ? y0 : y1;
        px[i] = x + f * cap[i][0] + g * cap[i][1];
        py[i] = y - f * cap[i][1] + g * cap[i][0];
    }
    for (int i = 0; i < points; ++i) {
        const int j = (i + 1) % points;
        // The fill value has no effect here, as AddEdge stores the direction of the edge for
        // stroke layers.
        AddEdge(px[i], py[i], px[j], py[j], stroke, 1);
    }
}

// Transforms an edge into sample units, turns it to run downward and files it under its first row.
// The slant comes before scaling, so it keeps its proportion to the glyph: a point at y = -3 moves
// 1 to the right.
void TQnMiniVecDraw::AddEdge(float x0, float y0, float x1, float y1, int layer, uint8_t fill)
{
    if (mItalic) {
        x0 -= y0 / 3;
        x1 -= y1 / 3;
    }
    x0 *= mScaleX, x1 *= mScaleX;
    y0 *= mScaleY, y1 *= mScaleY;
    if (mRotSin != 0) {
        const float rx0 = mRotCos * x0 - mRotSin * y0, ry0 = mRotSin * x0 + mRotCos * y0;
        const float rx1 = mRotCos * x1 - mRotSin * y1, ry1 = mRotSin * x1 + mRotCos * y1;
        x0 = rx0, y0 = ry0, x1 = rx1, y1 = ry1;
    }
    // Far beyond any target (or not numbers at all): nothing of it can show.
    constexpr float kFar = 1e8f;
    // Written as a negated "less than" because a NaN fails each comparison and so is rejected too.
    // The limit also keeps the conversions to int in range.
    if (!(std::fabs(x0) < kFar && std::fabs(y0) < kFar && std::fabs(x1) < kFar && std::fabs(y1) < kFar))
        return;
    bool reversed = false;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        reversed = true;
    }
    // Stroke layers need the original direction for their winding count, fill layers the colour
    // index.
    const uint8_t color = layer < 2 ? uint8_t(reversed ? 1 : 0) : fill;
    const int r0 = RowOf(y0), r1 = RowOf(y1);
    // An edge from y = 2.2 to 2.9 crosses no sample row. Horizontal edges leave here too, which
    // keeps the slope division in ScanConvert away from zero.
    if (r0 == r1)
        return;
    // Rows beyond the buckets are clipped: an edge starting above them joins at the first row.
    const int rows = mRowOffset * 2;
    const long b0 = long(r0) + mRowOffset, b1 = long(r1) + mRowOffset;
    if (b1 < 0 || b0 >= rows)
        return;
    const int first = int(std::max(b0, 0L)), last = int(std::min(b1, long(rows - 1)));
    // The new edge links to the former head of its row's list and becomes the head. Links are
    // indices, so they survive when mEdges grows.
    Edge edge{x0, y0, x1, y1, mRows[size_t(first)], 0, 0, color, uint8_t(layer)};
    mRows[size_t(first)] = int(mEdges.size());
    mEdges.push_back(edge);
    mFirstRow = std::min(mFirstRow, first);
    mLastRow = std::max(mLastRow, last);
}

// Walks the sample rows from top to bottom with a list of the crossing edges sorted by x, emits
// the coloured spans between them, and turns each finished group of four sample rows into one
// pixel row.
void TQnMiniVecDraw::ScanConvert(int subX, int subY, int rowBase)
{
    if (mFirstRow > mLastRow)
        return;
    std::vector<int> active;
    active.reserve(64);
    int outputRow = 0;
    for (int r = mFirstRow; r <= mLastRow; ++r) {
        const int yq = r - mRowOffset;
        const float y = float(yq);

        // Edges that ended leave; the others step one row.
        size_t kept = 0;
        for (int index : active) {
            Edge& e = mEdges[size_t(index)];
            if (e.y1 < y)
                continue;
            e.x += e.slope;
            active[kept++] = index;
        }
        active.resize(kept);
        // The order changes little from row to row, so an insertion sort has little to move.
        for (size_t i = 1; i < active.size(); ++i)
            for (size_t j = i; j > 0 && mEdges[size_t(active[j])].x < mEdges[size_t(active[j - 1])].x; --j)
                std::swap(active[j], active[j - 1]);

        // Edges starting in this row join in x order.
        for (int index = mRows[size_t(r)]; index >= 0;) {
            Edge& e = mEdges[size_t(index)];
            e.slope = (e.x1 - e.x0) / (e.y1 - e.y0);
            // Computed from the edge's own start, so an edge clipped at the first row also gets
            // its correct x there.
            e.x = (y - e.y0) * e.slope + e.x0 + float(subX);
            auto at = std::find_if(active.begin(), active.end(),
                                   [&](int other) { return !(mEdges[size_t(other)].x < e.x); });
            active.insert(at, index);
            index = e.nextInRow;
        }
        // Emptying each visited bucket leaves the table ready for the next shape.
        mRows[size_t(r)] = -1;

        // The sample row: colour states per layer, spans between the edges.
        std::array<uint8_t, 4> state{};
        std::array<int, 2> winding{};
        bool open = false;
        int spanStart = 0, spanEnd = 0, previousX = 0;
        uint8_t spanColor = 0;
        for (int index : active) {
            const Edge& e = mEdges[size_t(index)];
            // An edge counts for rows after y0 up to and including y1. Where one edge ends and the
            // next starts at y = 3, row 3 counts just the first, so the crossing is not doubled.
            if (!(e.y0 < y))
                continue;
            uint8_t visible = 0;
            // The colour of the gap to the left of this edge, before the edge changes anything; a
            // higher layer hides the lower ones. For edges at x = 10 and 20, the first finds 0 and
            // the second finds the fill, so the span starts at previousX = 10 and is emitted as 10
            // to 20 after the loop. Neighbouring gaps of one colour merge into one span.
            for (int layer = 3; layer >= 0 && !visible; --layer)
                visible = state[size_t(layer)];
            const int x = RoundToInt(e.x);
            if (visible == 0) {
                if (open)
                    EmitSpan(spanStart, spanEnd, PlaneOf(spanColor));
                open = false;
                spanStart = x;
            } else if (visible != spanColor || !open) {
                if (open)
                    EmitSpan(spanStart, spanEnd, PlaneOf(spanColor));
                if (visible != spanColor)
                    spanStart = previousX;
                spanColor = visible;
                open = true;
            }
            if (e.layer < 2) {
                // Strokes fill wherever the winding is not zero, so the overlapping rings of
                // neighbouring segments reach 2 and stay solid instead of cancelling out.
                int& w = winding[e.layer];
                w += e.color ? 1 : -1;
                state[e.layer] = w ? uint8_t(255 - e.layer) : 0;
            } else {
                uint8_t& s = state[std::min<size_t>(e.layer, 3)];
                // Meeting the current colour again ends the fill; another colour replaces it at
                // once, so areas that touch can share an edge.
                s = s == e.color ? 0 : e.color;
            }
            spanEnd = x;
            previousX = x;
        }
        if (open)
            EmitSpan(spanStart, spanEnd, PlaneOf(spanColor));

        outputRow = rowBase + FloorDiv(yq + subY, 4);
        // Remainder 3 is the last of a pixel's four sample rows, so its coverage is complete.
        if (FloorMod(yq + subY, 4) == 3)
            ConvertCoverage(outputRow);
    }
    // Converts a last pixel row that ended early; it does nothing when that row has just been
    // converted.
    ConvertCoverage(outputRow);
}

// Leaving out the plane origin, samples 5 to 9 give a = 5 and b = 10: counter 1 gets +3, counter 2
// gets +1 - 2 and counter 3 gets -2. The running sums are 3, 2 and 0, the samples covered in
// pixels 1, 2 and 3. The two spare counters take the writes at pb and pb + 1 when b is at the
// right limit.
void TQnMiniVecDraw::EmitSpan(int x0, int x1, int plane)
{
    // Samples x0..x1, both included, as per-pixel differences of the plane's counters.
    const int a = std::max(x0 + 4 * kPlaneOrigin, 0);
    const int b = std::min(x1 + 4 * kPlaneOrigin + 1, 4 * kPlaneWidth);
    if (a >= b)
        return;
    std::array<uint8_t, kPlaneWidth + 2>& counter = mCoverage[size_t(plane)];
    const int pa = a / 4, pb = b / 4;
    counter[size_t(pa)] += uint8_t(4 - a % 4);
    counter[size_t(pa + 1)] += uint8_t(a % 4);
    counter[size_t(pb)] -= uint8_t(4 - b % 4);
    counter[size_t(pb + 1)] -= uint8_t(b % 4);
    mDirty[size_t(plane)] = true;
    mTouchedLow = std::min(mTouchedLow, pa);
    mTouchedHigh = std::max(mTouchedHigh, pb + 1);
}

// Sums the differences into coverage and outputs one span per run of equal coverage. Starting at
// 255 makes the sum a ramp entry directly: the counters 3, -1, -2 give entries 2, 1 and then 255,
// which is nothing. The sum is back at 255 by mTouchedHigh, so the last run gets closed. Counters
// are zeroed as they are read, ready for the next row.
void TQnMiniVecDraw::ConvertCoverage(int row)
{
    if (mTouchedHigh < 0)
        return;
    for (int plane = 0; plane < 4; ++plane) {
        if (!mDirty[size_t(plane)])
            continue;
        std::array<uint8_t, kPlaneWidth + 2>& counter = mCoverage[size_t(plane)];
        uint8_t value = 255; // coverage minus one: none
        int start = mTouchedLow;
        for (int x = mTouchedLow; x <= mTouchedHigh; ++x) {
            const uint8_t next = uint8_t(value + counter[size_t(x)]);
            counter[size_t(x)] = 0;
            if (next == value)
                continue;
            if (value != 255)
                OutputSpan(start, x, row, std::min<uint8_t>(value, 31), plane);
            start = x;
            value = next;
        }
        mDirty[size_t(plane)] = false;
    }
    mTouchedLow = kPlaneWidth;
    mTouchedHigh = -1;
}

// Draws the span at its place on the target and, while recording, stores it relative to the
// shape's own pixel and row, so that Replay can put it elsewhere.
void TQnMiniVecDraw::OutputSpan(int x0, int x1, int row, uint8_t entry, int plane)
{
    const int base = mPenX + mShapeX - kPlaneOrigin;
    AddVertexPair(float(x0 + base), float(x1 + base), float(row), mRamps[size_t(plane)][entry]);
    if (mRecording)
        mSpans.push_back({int16_t(x0 - kPlaneOrigin), int16_t(x1 - kPlaneOrigin), int16_t(row - mRecordRowBase),
                          entry, uint8_t(plane)});
}

// Draws a recorded shape at the current pen. Pictures go through the renderer, so a texture target
// takes the spans.
void TQnMiniVecDraw::Replay(size_t first, int rowBase)
{
    const int base = mPenX + mShapeX;
    if (!mTarget && ReplayPictures(first, base, rowBase))
        return;
    for (size_t i = first; i < mSpans.size() && mSpans[i].entry != 255; ++i) {
        const SpanRecord& s = mSpans[i];
        AddVertexPair(float(base + s.x0), float(base + s.x1), float(rowBase + s.y), mRamps[s.plane][s.entry]);
    }
}

// Draws the shape as one quad per plane, or returns false with nothing drawn so that Replay sends
// the spans. It is all or nothing, since mixing quads and spans would upset the order of the
// planes.
bool TQnMiniVecDraw::ReplayPictures(size_t first, int x, int rowBase)
{
    TRenderer* renderer = TRenderer::PeekInstance();
    if (!renderer || !renderer->GetDefault2dEffect())
        return false;
    const std::shared_ptr<T2dEffect>& effect = renderer->GetDefault2dEffect();
    // The pictures belong to the renderer they were made under: another one starts afresh.
    if (mAtlasEffect.lock() != effect) {
        mAtlas.Clear();
        mAtlasEffect = effect;
    }
    size_t end = first;
    unsigned planes = 0;
    for (; end < mSpans.size() && mSpans[end].entry != 255; ++end)
        planes |= 1u << mSpans[end].plane;
    // The planes go out in their order, as the spans of each row do, so overlapping planes
    // (a body over its outline) blend alike.
    std::array<const TGlyphAtlas::Picture*, 4> pictures{};
    bool complete = true;
    for (uint32_t plane = 0; plane < 4; ++plane) {
        if (!(planes & (1u << plane)))
            continue;
        // The start index identifies the shape until Draw empties the cache, and entry 15 stands
        // for the whole ramp's colour.
        const TGlyphAtlas::Key key{first, plane, mRamps[plane][15].value};
        pictures[plane] = mAtlas.Find(key);
        // A use is counted only when the picture is missing. The first two replays still draw
        // spans: the first is counted, the second queues the picture.
        if (pictures[plane] || !mAtlas.CountUse(key)) {
            complete = complete && pictures[plane];
            continue;
        }
        complete = false;
        std::vector<TGlyphAtlas::Span> spans;
        for (size_t i = first; i < end; ++i)
            if (mSpans[i].plane == plane)
                spans.push_back({mSpans[i].x0, mSpans[i].x1, mSpans[i].y, mRamps[plane][mSpans[i].entry]});
        mAtlas.Request(key, std::move(spans));
    }
    if (!complete || planes == 0)
        return false;

    // Spans still batched go first; the quads take the atlas (with a white vertex colour the
    // texel colour passes unchanged), and the effect is left untextured for spans again.
    Flush();
    effect->SetTexture(mAtlas.GetTexture());
    const TColor32 white(255, 255, 255, 255);
    for (const TGlyphAtlas::Picture* p : pictures) {
        if (!p)
            continue;
        const float x0 = float(x + p->left), x1 = float(x + p->left + p->width);
        const float y0 = float(rowBase + p->top), y1 = float(rowBase + p->top + p->height);
        TPreScaledTransformedLitVert quad[6];
        const float corners[6][4] = {{x0, y0, p->u0, p->v0}, {x1, y0, p->u1, p->v0}, {x1, y1, p->u1, p->v1},
                                     {x0, y0, p->u0, p->v0}, {x1, y1, p->u1, p->v1}, {x0, y1, p->u0, p->v1}};
        for (int i = 0; i < 6; ++i) {
            // The corners lie on pixel edges, without the half pixel that lines get, so each texel
            // falls on one pixel.
            quad[i].mPosition = TVec3(corners[i][0], corners[i][1], 0.1f);
            quad[i].mRhw = 0.5f;
            quad[i].mColor = white;
            quad[i].mUV = TVec2(corners[i][2], corners[i][3]);
        }
        renderer->DrawVertices(kDrawTriangles, TVertexSet(quad, 6));
    }
    effect->SetTexture(nullptr);
    return true;
}

void TQnMiniVecDraw::AddVertexPair(float x0, float x1, float y, TColor32 color)
{
    TPreScaledTransformedLitVert* v = &mBatch[size_t(2 * mBatchCount)];
    v[0].mPosition = TVec3(x0 + mOffsetX0, y + mOffsetY, 0.1f);
    v[1].mPosition = TVec3(x1 + mOffsetX1, y + mOffsetY, 0.1f);
    v[0].mRhw = v[1].mRhw = 0.5f;
    v[0].mColor = v[1].mColor = color;
    v[0].mUV = v[1].mUV = TVec2(0, 0);
    // Flushing as soon as the batch is full leaves room for the next pair.
    if (++mBatchCount == kBatchSpans)
        Flush();
}

// Sends the batch to the renderer as lines, or blends it into the locked texture.
void TQnMiniVecDraw::Flush()
{
    if (mBatchCount == 0)
        return;
    const int count = mBatchCount;
    mBatchCount = 0;
    if (mTarget) {
        if (!mPixels)
            return; // the texture could not be locked: the spans are dropped
        for (int i = 0; i < count; ++i) {
            const TPreScaledTransformedLitVert* v = &mBatch[size_t(2 * i)];
            // Taking off the offsets added by AddVertexPair restores the whole pixel numbers.
            const int y = int(v[0].mPosition.y - mOffsetY);
            const int x0 = std::max(int(v[0].mPosition.x - mOffsetX0), 0);
            const int x1 = std::min(int(v[1].mPosition.x - mOffsetX1), int(mWidth));
            if (y < 0 || y >= int(mHeight) || x0 >= int(mWidth))
                continue;
            const TColor32 src = v[0].mColor;
            const unsigned a = src.Alpha();
            TColor32* row = mPixels + size_t(y) * mPitch;
            for (int x = x0; x < x1; ++x) {
                const TColor32 dst = row[x];
                // Source over destination: s = 200 on d = 100 at a = 127 gives (25400 + 12800) /
                // 255 = 149. The destination keeps its own alpha.
                auto mixChannel = [a](unsigned s, unsigned d) { return uint8_t((s * a + d * (255 - a)) / 255); };
                row[x] = TColor32(mixChannel(src.Red(), dst.Red()), mixChannel(src.Green(), dst.Green()),
                                  mixChannel(src.Blue(), dst.Blue()), dst.Alpha());
            }
        }
        return;
    }
    if (TRenderer* renderer = TRenderer::PeekInstance())
        renderer->DrawVertices(kDrawLines, TVertexSet(mBatch.data(), unsigned(2 * count)));
}

// Writes a five-byte command with coordinates in 1/128 units, low byte first as ReadS16 expects: x
// = 3 becomes 384, bytes 0x80 0x01. Whole values from -256 to 255 fit.
void InsertItem(uint8_t*& cursor, uint8_t code, int x, int y)
{
    const auto x128 = uint16_t(int16_t(x * 128)), y128 = uint16_t(int16_t(y * 128));
    *cursor++ = code;
    *cursor++ = uint8_t(x128 & 0xff);
    *cursor++ = uint8_t(x128 >> 8);
    *cursor++ = uint8_t(y128 & 0xff);
    *cursor++ = uint8_t(y128 >> 8);
}

// Builds a box outline of a fill command, a move, four lines back to the start and the end
// command, 28 bytes in all.
void DrawBox(TQnMiniVecDraw& draw, int x0, int y0, int x1, int y1, int dx, int dy)
{
    uint8_t outline[2 + 5 * 5 + 1];
    uint8_t* cursor = outline;
    *cursor++ = 2;
    *cursor++ = 1;
    InsertItem(cursor, 4, x0, y0);
    InsertItem(cursor, 5, x1, y0);
    InsertItem(cursor, 5, x1, y1);
    InsertItem(cursor, 5, x0, y1);
    InsertItem(cursor, 5, x0, y0);
    *cursor = 8;
    // Not cached, because the key would hold the address of this local array, which another box
    // may reuse.
    draw.Draw(outline, dx, dy, false);
}

} // namespace CV50
