// The font converter's core: FreeType outlines to ".mvec" command streams and records.
#include "mvec_convert.h"

#include "overlap_removal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace mvec {

namespace {

// Owns the FreeType handles for one conversion. The destructor releases the face before the
// library it was made from, and the null checks let it clean up after an Open that failed halfway.
// Open is meant to be called once per object, since a second call would overwrite handles still to
// be freed.
struct Library {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Library()
    {
        if (face)
            FT_Done_Face(face);
        if (lib)
            FT_Done_FreeType(lib);
    }
    bool Open(const std::string& path, std::string& error)
    {
        if (FT_Init_FreeType(&lib) != 0) {
            error = "FreeType could not start";
            return false;
        }
        if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
            error = "cannot open font " + path;
            return false;
        }
        // A bitmap-only face has no outlines and no meaningful units_per_EM, which LoadOutline
        // divides by.
        if (!FT_IS_SCALABLE(face)) {
            error = "not an outline font: " + path;
            return false;
        }
        return true;
    }
};

// Collects an outline in our units through FreeType's decomposer.
struct Collector {
    double scale;
    std::vector<OutlinePoint>* out;
    // The end of the last segment. FreeType's callbacks are not told the current point, and
    // CubicTo needs it as the start of its curve.
    double lastX = 0, lastY = 0;

    double X(const FT_Vector* v) const { return v->x * scale; }
    // FreeType's y grows upwards and the format's downwards, so y is negated here, and a glyph's
    // top is its smallest y.
    double Y(const FT_Vector* v) const { return -v->y * scale; }
    void Add(int command, double cx, double cy, double x, double y)
    {
        out->push_back({command, cx, cy, x, y});
        lastX = x;
        lastY = y;
    }
};

// The four callbacks get the Collector back through the user pointer given to
// FT_Outline_Decompose. Returning 0 lets the walk go on; any other value would abort it.
int MoveTo(const FT_Vector* to, void* user)
{
    auto* c = static_cast<Collector*>(user);
    c->Add(kCmdMove, 0, 0, c->X(to), c->Y(to));
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto* c = static_cast<Collector*>(user);
    c->Add(kCmdLine, 0, 0, c->X(to), c->Y(to));
    return 0;
}

// A quadratic is the format's own curve, so it is taken over point for point without
// approximation.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* c = static_cast<Collector*>(user);
    c->Add(kCmdCurve, c->X(control), c->Y(control), c->X(to), c->Y(to));
    return 0;
}

// A cubic becomes four quadratics: each quarter's control point is the one that matches the
// cubic's end tangents on average, close enough at text sizes.
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* c = static_cast<Collector*>(user);
    // Copied out before the loop, because each Add moves lastX and lastY while the lambdas still
    // need the start of the whole cubic.
    const double p0x = c->lastX, p0y = c->lastY;
    const double ax = c->X(c1), ay = c->Y(c1), bx = c->X(c2), by = c->Y(c2), p3x = c->X(to), p3y = c->Y(to);
    auto at = [&](double t, double& x, double& y) {
        const double u = 1 - t;
        x = u * u * u * p0x + 3 * u * u * t * ax + 3 * u * t * t * bx + t * t * t * p3x;
        y = u * u * u * p0y + 3 * u * u * t * ay + 3 * u * t * t * by + t * t * t * p3y;
    };
    auto slope = [&](double t, double& x, double& y) {
        const double u = 1 - t;
        x = 3 * u * u * (ax - p0x) + 6 * u * t * (bx - ax) + 3 * t * t * (p3x - bx);
        y = 3 * u * u * (ay - p0y) + 6 * u * t * (by - ay) + 3 * t * t * (p3y - by);
    };
    constexpr int kPieces = 4;
    for (int i = 0; i < kPieces; ++i) {
        const double t0 = double(i) / kPieces, t1 = double(i + 1) / kPieces, h = t1 - t0;
        double sx, sy, ex, ey, d0x, d0y, d1x, d1y;
        at(t0, sx, sy);
        at(t1, ex, ey);
        slope(t0, d0x, d0y);
        slope(t1, d1x, d1y);
        // A quadratic over a span h leaves its start along 2(C - S)/h, so the start tangent asks
        // for C = S + d0*h/2 and the end tangent for C = E - d1*h/2; the two are averaged. For x
        // values 0, 0, 1, 1 the first quarter ends at 0.15625 with slope 1.125, which gives (0 +
        // 0.15625 - 0.140625)/2 = 0.0078125.
        const double cx = ((sx + d0x * h / 2) + (ex - d1x * h / 2)) / 2;
        const double cy = ((sy + d0y * h / 2) + (ey - d1y * h / 2)) / 2;
        c->Add(kCmdCurve, cx, cy, ex, ey);
    }
    return 0;
}

// Appends to the outline without clearing it. False with the error left untouched means the face
// lacks the character; false with an error set is a real failure. ConvertFont tells the two apart
// by this. A blank glyph such as a space succeeds with no points.
bool LoadOutline(FT_Face face, uint32_t codePoint, std::vector<OutlinePoint>& outline, double& advance,
                 std::string& error)
{
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0)
        return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        error = "glyph without an outline";
        return false;
    }
    // FT_LOAD_NO_SCALE leaves coordinates and advance in the font's own units, so one factor
    // converts both: in a face of 2048 units per em, 1024 becomes half of kUnitsPerEm.
    Collector collector{1.0 / face->units_per_EM * kUnitsPerEm, &outline};
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &collector) != 0) {
        error = "outline cannot be decomposed";
        return false;
    }
    advance = face->glyph->metrics.horiAdvance * collector.scale;
    return true;
}

// Font units to the format's 1/128 units; false when the value does not fit 16 bits.
bool Fixed(double value, int16_t& out)
{
    // Rounds to the nearest step: 1.5 becomes 192. The 16 bits hold -256 to just under 256, and
    // out is left alone when the value does not fit.
    const double v = std::round(value * 128.0);
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        return false;
    out = int16_t(v);
    return true;
}

// Low byte first. The cast to unsigned keeps the shift free of sign bits: -2 is written as FE FF,
// and Get16 turns it back into -2.
void Put16(std::vector<uint8_t>& b, int16_t v)
{
    b.push_back(uint8_t(uint16_t(v) & 0xff));
    b.push_back(uint8_t(uint16_t(v) >> 8));
}

// Overwrites four bytes already in the buffer, low byte first, where Put16 appends.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

int16_t Get16(const std::vector<uint8_t>& b, size_t at)
{
    return int16_t(uint16_t(b[at] | (b[at + 1] << 8)));
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// One glyph ready to write, its measures already in 1/128 units. ConvertFont fills it by position,
// so the order of the fields matters there.
struct Glyph {
    uint32_t codePoint;
    int16_t minX, maxX, top, bottom, advance;
    std::vector<uint8_t> commands;
};

// Builds the command stream and the bounding box together. On false the glyph is only partly
// filled and must be dropped.
bool EncodeGlyph(const std::vector<OutlinePoint>& outline, double advance, Glyph& glyph)
{
    double minX = 0, maxX = 0, top = 0, bottom = 0;
    bool any = false;
    auto extend = [&](double x, double y) {
        // The first point seeds the box, so the origin is not drawn into it; an empty outline
        // keeps a box of zeros.
        if (!any) {
            minX = maxX = x;
            top = bottom = y;
            any = true;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    glyph.commands.clear();
    if (!outline.empty()) {
        glyph.commands.push_back(kCmdFill);
        glyph.commands.push_back(1);
    }
    for (const OutlinePoint& p : outline) {
        glyph.commands.push_back(uint8_t(p.command));
        int16_t v;
        if (p.command == kCmdCurve) {
            // The control point counts towards the box too. A quadratic stays within the triangle
            // of its three points, so the box surely encloses the curve, though it may be larger.
            extend(p.cx, p.cy);
            for (double c : {p.cx, p.cy}) {
                if (!Fixed(c, v))
                    return false;
                Put16(glyph.commands, v);
            }
        }
        extend(p.x, p.y);
        for (double c : {p.x, p.y}) {
            if (!Fixed(c, v))
                return false;
            Put16(glyph.commands, v);
        }
    }
    // An empty outline is stored as this command alone, so a space still has a record and its
    // advance.
    glyph.commands.push_back(kCmdEnd);
    return Fixed(minX, glyph.minX) && Fixed(maxX, glyph.maxX) && Fixed(top, glyph.top) &&
           Fixed(bottom, glyph.bottom) && Fixed(advance, glyph.advance);
}

} // namespace

std::vector<uint32_t> DefaultCodePoints()
{
    std::vector<uint32_t> points;
    auto range = [&](uint32_t first, uint32_t last) {
        for (uint32_t c = first; c <= last; ++c)
            points.push_back(c);
    };
    range(0x20, 0x7E);
    range(0xA0, 0xFF);
    for (uint32_t c : {0x152u, 0x153u, 0x160u, 0x161u, 0x178u, 0x17Du, 0x17Eu, 0x192u, 0x2C6u, 0x2DCu})
        points.push_back(c);
    // U+2028 and U+2029, the line and paragraph separators, are left out between these two ranges.
    range(0x200E, 0x2027);
    range(0x202A, 0x206F);
    range(0x20A0, 0x20CF);
    range(0x2100, 0x2183);
    return points;
}

bool ConvertFont(const std::string& fontPath, const std::vector<uint32_t>& codePoints,
                 std::vector<uint8_t>& image, std::vector<uint32_t>& skipped, std::string& error)
{
    Library ft;
    if (!ft.Open(fontPath, error))
        return false;
    std::vector<uint32_t> sorted = codePoints;
    // Sorting and removing duplicates gives one record per code point, in ascending order.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    std::vector<Glyph> glyphs;
    for (uint32_t cp : sorted) {
        std::vector<OutlinePoint> outline;
        double advance = 0;
        // Kept apart from error so that a character the face lacks is passed over quietly, while a
        // glyph that fails to load stops the conversion.
        std::string why;
        if (!LoadOutline(ft.face, cp, outline, advance, why)) {
            if (!why.empty()) {
                error = "code point " + std::to_string(cp) + ": " + why;
                return false;
            }
            continue; // not in this face
        }
        Glyph glyph{cp, 0, 0, 0, 0, 0, {}};
        if (!EncodeGlyph(RemoveOverlaps(outline), advance, glyph)) {
            // Wider than the format's coordinates (a few symbols such as U+2031): left out.
            skipped.push_back(cp);
            continue;
        }
        glyphs.push_back(std::move(glyph));
    }
    // The header's count has 16 bits. The image is not touched until this check has passed.
    if (glyphs.empty() || glyphs.size() > 0xFFFF) {
        error = "no glyphs to write";
        return false;
    }

    // A 12-byte header, then 18 bytes a record: code point 4, five measures 10, stream offset 4.
    // The streams follow the table, so with two glyphs the first begins at 12 + 36 = 48. Header
    // bytes 6 to 11 stay zero.
    image.assign(12 + 18 * glyphs.size(), 0);
    image[0] = 'M', image[1] = 'V', image[2] = 'C', image[3] = '4';
    image[4] = uint8_t(glyphs.size() & 0xff);
    image[5] = uint8_t(glyphs.size() >> 8);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const size_t at = 12 + 18 * i;
        Put32(image, at, g.codePoint);
        std::vector<uint8_t> fields;
        for (int16_t v : {g.minX, g.maxX, g.top, g.bottom, g.advance})
            Put16(fields, v);
        std::copy(fields.begin(), fields.end(), image.begin() + long(at + 4));
        // The offset counts from the start of the image and must be taken before the insert, while
        // the image's size is still where this stream will begin.
        Put32(image, at + 14, uint32_t(image.size()));
        image.insert(image.end(), g.commands.begin(), g.commands.end());
    }
    return true;
}

// The outline as the font has it, before overlaps are removed and coordinates rounded, unlike what
// DecodeOutline reads back. A character the face lacks gives false with no error text.
bool SourceOutline(const std::string& fontPath, uint32_t codePoint, std::vector<OutlinePoint>& outline,
                   std::string& error)
{
    Library ft;
    if (!ft.Open(fontPath, error))
        return false;
    double advance = 0;
    return LoadOutline(ft.face, codePoint, outline, advance, error);
}

// Reads one glyph back from an image. False when the code point has no record, a command is
// unknown or the stream runs out before kCmdEnd; in the last two cases the outline may hold the
// points read so far.
bool DecodeOutline(const std::vector<uint8_t>& image, uint32_t codePoint, std::vector<OutlinePoint>& outline)
{
    if (image.size() < 12)
        return false;
    const size_t count = image[4] | (image[5] << 8);
    for (size_t i = 0; i < count && 12 + 18 * (i + 1) <= image.size(); ++i) {
        const size_t at = 12 + 18 * i;
        if (Get32(image, at) != codePoint)
            continue;
        size_t p = Get32(image, at + 14);
        outline.clear();
        // p is captured by reference, so offsets count from the current command; offset 1 is the
        // first byte after it.
        auto value = [&](size_t offset) { return Get16(image, p + offset) / 128.0; };
        while (p < image.size()) {
            const int command = image[p];
            if (command == kCmdEnd)
                return true;
            if (command == kCmdFill) {
                // The strides mirror EncodeGlyph: fill has one operand byte, move and line two
                // 16-bit values, a curve four.
                p += 2;
            } else if (command == kCmdMove || command == kCmdLine) {
                outline.push_back({command, 0, 0, value(1), value(3)});
                p += 5;
            } else if (command == kCmdCurve) {
                outline.push_back({command, value(1), value(3), value(5), value(7)});
                p += 9;
            } else {
                return false;
            }
        }
        return false;
    }
    return false;
}

} // namespace mvec
