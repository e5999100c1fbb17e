// The GL texture data: GPU and memory ("slow") textures.
#include "render/gl/gl_texture_data.h"

#include <algorithm>
#include <cstring>

#include "core/debug.h"
#include "fs/picture_size.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_lock.h"
#include "render/surface_texture.h"

namespace CV50 {

namespace {

// Binds a texture to unit 0's 2D target for the scope and restores what was bound before.
class TGLTexBinding {
public:
    explicit TGLTexBinding(GLuint texture)
    {
        // The query reports the binding of the active texture unit, so the unit must not change
        // during the scope, or the destructor would restore the name on another one.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &mPrevious);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    ~TGLTexBinding() { glBindTexture(GL_TEXTURE_2D, GLuint(mPrevious)); }
    // A copy would restore the old binding a second time, at a moment when another texture may be
    // bound.
    TGLTexBinding(const TGLTexBinding&) = delete;
    TGLTexBinding& operator=(const TGLTexBinding&) = delete;

private:
    GLint mPrevious = 0;
};

// Doubles from 2 until the size fits: 0 and 1 give 2, 100 gives 128 and 128 stays 128. The bound
// at 0x80000000 ends the loop, because one more doubling would wrap to 0 and never reach the size.
unsigned GLTexPowerOfTwo(unsigned size)
{
    unsigned result = 2;
    while (result < size && result < 0x80000000u)
        result *= 2;
    return result;
}

// The pixel bits that the GL colour write mask lets through (TColor32 word layout).
uint32_t GLTexWriteMaskBits()
{
    // Starts with all channels on, so a query that writes nothing leaves a mask that lets
    // everything through.
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // GL lists the channels as red, green, blue, alpha, while the word holds alpha in its top byte
    // and blue in its lowest. With only alpha writes off the result is 0x00FFFFFF.
    return (mask[0] ? 0x00FF0000u : 0) | (mask[1] ? 0x0000FF00u : 0) | (mask[2] ? 0x000000FFu : 0) |
           (mask[3] ? 0xFF000000u : 0);
}

// The overlap of a rectangle with (0, 0, width, height); empty (right <= left or bottom <=
// top) when they do not overlap.
TRect GLTexClip(const TRect& rect, unsigned width, unsigned height)
{
    TRect clipped;
    return clipped.Intersect(rect, TRect(0, 0, int32_t(width), int32_t(height)));
}

// Right and bottom are exclusive, so equal edges already mean no pixels.
bool GLTexIsEmpty(const TRect& rect)
{
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// A view of pixels owned elsewhere. The pitch counts pixels, not bytes, and may exceed the width;
// CopyPixels uses that to keep the padding of a mipmapped texture out of reach.
struct TGLTexImage {
    TColor32* pixels;
    unsigned pitch, width, height;
};

// Copies source (a rectangle of src) so that its top-left corner lands at (x, y) of dst,
// writing only the mask bits. Destination pixels whose source lies outside src keep their
// value.
void GLTexBlit(int x, int y, const TRect& source, const TGLTexImage& src, const TGLTexImage& dst, uint32_t mask)
{
    // 64-bit arithmetic, so extreme rectangle edges and positions cannot overflow before they are
    // clipped.
    const long long width = (long long)source.right - source.left, height = (long long)source.bottom - source.top;
    if (width <= 0 || height <= 0)
        return;
    // The loop runs over destination pixels clipped to dst, and each is mapped back to its source
    // pixel. With x = -3 and a source from 10 to 20, dx runs from 0 to 6 and sx from 13 to 19.
    const long long dstLeft = std::max<long long>(x, 0), dstTop = std::max<long long>(y, 0);
    const long long dstRight = std::min<long long>(x + width, dst.width);
    const long long dstBottom = std::min<long long>(y + height, dst.height);
    const TRect valid = GLTexClip(source, src.width, src.height);
    for (long long dy = dstTop; dy < dstBottom; ++dy) {
        const long long sy = dy - y + source.top;
        if (sy < valid.top || sy >= valid.bottom)
            continue;
        for (long long dx = dstLeft; dx < dstRight; ++dx) {
            const long long sx = dx - x + source.left;
            if (sx < valid.left || sx >= valid.right)
                continue;
            uint32_t& out = dst.pixels[size_t(dy) * dst.pitch + size_t(dx)].value;
            // Takes the masked bits from the source and keeps the others from the destination; a
            // full mask is a plain copy.
            out = (out & ~mask) | (src.pixels[size_t(sy) * src.pitch + size_t(sx)].value & mask);
        }
    }
}

// Clears GL errors left by earlier calls so the next check sees only its own.
void GLTexDrainErrors()
{
    // The loop is bounded because glGetError may go on reporting an error when no context is
    // current.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace

std::unique_ptr<TTextureData> NewTextureData()
{
    return std::make_unique<TGLTextureData>();
}

TGLTextureData::~TGLTextureData()
{
    // Slow textures and those never created have no GL name, so they are destroyed without taking
    // the GL lock.
    if (!mGLTexture)
        return;
    THoldMutex gl(qnGLLock());
    glDeleteTextures(1, &mGLTexture);
}

bool TGLTextureData::CreateTexture(unsigned width, unsigned height, bool clear)
{
    mWidth = mInternalWidth = width;
    mHeight = mInternalHeight = height;
    // Ends a lock that is still open: its pointer refers to a buffer being dropped, and an Unlock
    // that follows does nothing.
    mLocked = nullptr;
    mShadow.clear();
    if (IsSlow()) {
        // A zero side is accepted and gives an empty buffer; a byte count of 0 counts as too large
        // only when both sides are nonzero.
        if (width && height && qnPictureBytes(width, height) == 0) {
            qnWriteDbg(str::getFormatted("ERROR: A %dx%d memory texture is too large [%s].", width, height, mName));
            return false;
        }
        mMemory.assign(PixelCount(), TColor32());
        if (clear)
            Clear();
        return true;
    }

    const bool mipmapped = HasFlag(kFlagMipmap);
    if (mipmapped) {
        mInternalWidth = GLTexPowerOfTwo(width);
        mInternalHeight = GLTexPowerOfTwo(height);
    }
    // Held to the end of the method while Clear takes it again through UploadLevel0, so this
    // relies on a lock its owner can take twice.
    THoldMutex gl(qnGLLock());
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Creating again keeps the GL name and only redefines its storage.
    if (!mGLTexture)
        glGenTextures(1, &mGLTexture);
    // The limit applies to the rounded size: a mipmapped 100x60 texture is checked as 128x64. A
    // maxSize of 0 means that the query gave no answer.
    if (!mGLTexture || maxSize <= 0 || mInternalWidth > unsigned(maxSize) || mInternalHeight > unsigned(maxSize)) {
        qnWriteDbg(str::getFormatted("ERROR: Could not create a %dx%d texture [%s].", width, height, mName));
        return false;
    }
    {
        TGLTexBinding binding(mGLTexture);
        // Complete without mipmaps until a draw sets its own filtering.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Mipmapped textures get their storage from FillSurface.
        if (!mipmapped) {
            GLTexDrainErrors();
            // A null image reserves storage with undefined contents. BGRA with the reversed
            // 8-8-8-8 type matches words with alpha in the top byte, so pixels need no conversion
            // on the way in or out.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(mInternalWidth), GLsizei(mInternalHeight), 0, GL_BGRA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
            if (glGetError() != GL_NO_ERROR) {
                qnWriteDbg(str::getFormatted("ERROR: Could not create a %dx%d texture [%s].", width, height, mName));
                return false;
            }
        }
    }
    // For a mipmapped texture this also makes the storage, since Clear uploads a whole zero image.
    if (clear)
        Clear();
    return true;
}

// Expects PixelCount() pixels in rows without gaps. It defines the level anew instead of updating
// it, so it works whether or not the texture has storage yet.
void TGLTextureData::UploadLevel0(const TColor32* pixels)
{
    THoldMutex gl(qnGLLock());
    // Declared after the lock, so the previous binding is restored before the lock is released.
    TGLTexBinding binding(mGLTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(mInternalWidth), GLsizei(mInternalHeight), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    // The smaller levels are derived from level 0 and would otherwise still show the old image.
    if (HasFlag(kFlagMipmap))
        glGenerateMipmap(GL_TEXTURE_2D);
}

bool TGLTextureData::FillSurface(unsigned width, unsigned height, TColor32* pixels)
{
    if (!pixels) {
        qnWriteDbg(str::getFormatted("ERROR: No pixels given to FillSurface [%s].", mName));
        return false;
    }
    // The caller's rows are taken as tightly packed, so the pitch equals the width.
    const TGLTexImage image{pixels, width, width, height};
    if (IsSlow()) {
        GLTexBlit(0, 0, TRect(0, 0, int32_t(width), int32_t(height)), image,
                  {mMemory.data(), mInternalWidth, mInternalWidth, mInternalHeight}, 0xFFFFFFFFu);
        return true;
    }
    if (!mGLTexture)
        return false;
    // An exact fit is uploaded straight from the caller's memory, without a padded copy.
    if (width == mInternalWidth && height == mInternalHeight) {
        UploadLevel0(pixels);
        return true;
    }
    // Pad to the internal size: each row followed by zero pixels, then zero rows.
    std::vector<TColor32> padded(PixelCount());
    // A 100x60 image in a 128x64 texture gets 28 zero pixels after each row and 4 zero rows below.
    // An image larger than the internal size is cropped.
    GLTexBlit(0, 0, TRect(0, 0, int32_t(width), int32_t(height)), image,
              {padded.data(), mInternalWidth, mInternalWidth, mInternalHeight}, 0xFFFFFFFFu);
    UploadLevel0(padded.data());
    return true;
}

bool TGLTextureData::Lock(TColor32** pixels, unsigned* pitch, TTexture::ELockModes mode)
{
    if (!pixels || !pitch) {
        qnWriteDbg("ERROR: Called Lock() with NULL data or pitch.");
        return false;
    }
    *pitch = mInternalWidth;
    if (IsSlow()) {
        mLocked = mMemory.data();
    } else {
        // The buffer is zeroed only when its size changes. A write-only lock therefore hands out
        // what the last lock left there, and since Unlock uploads all of it, the writer has to set
        // every pixel.
        if (mShadow.size() != PixelCount())
            mShadow.assign(PixelCount(), TColor32());
        if (mode != TTexture::kLockWrite && mGLTexture && !mShadow.empty()) {
            // The GL lock covers only the read-back; it is not held until Unlock.
            THoldMutex gl(qnGLLock());
            TGLTexBinding binding(mGLTexture);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mShadow.data());
        }
        mLocked = mShadow.data();
    }
    *pixels = mLocked;
    return true;
}

void TGLTextureData::Unlock()
{
    // Without an open lock there is nothing to finish, so a second Unlock has no effect.
    if (!mLocked)
        return;
    // Runs before the upload so that the texture receives the opaque pixels too; the padding is
    // included.
    if (!HasFlag(kFlagAlpha)) {
        for (size_t i = 0; i < PixelCount(); ++i)
            mLocked[i].SetAlpha(255);
    }
    // The lock mode is not remembered, so a lock taken only for reading uploads as well.
    if (!IsSlow() && mGLTexture)
        UploadLevel0(mLocked);
    mLocked = nullptr;
}

// Returns a copy the caller may change freely. A GPU texture without a GL name reads as zeros.
std::vector<TColor32> TGLTextureData::ReadAllPixels() const
{
    if (IsSlow())
        return mMemory;
    std::vector<TColor32> pixels(PixelCount());
    if (mGLTexture && !pixels.empty()) {
        THoldMutex gl(qnGLLock());
        TGLTexBinding binding(mGLTexture);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    }
    return pixels;
}

void TGLTextureData::Clear()
{
    // Zeroes alpha as well, even for a texture without the alpha flag.
    if (IsSlow()) {
        std::fill(mMemory.begin(), mMemory.end(), TColor32());
        return;
    }
    if (!mGLTexture)
        return;
    const std::vector<TColor32> zeros(PixelCount());
    UploadLevel0(zeros.data());
}

void TGLTextureData::FillRect(int left, int top, int right, int bottom, const TColor& color)
{
    // Reversed edges are put in order first: left 10 and right 4 fill columns 4 to 9.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // Clips to the image size, not the internal one, so padding keeps its value. It also bounds
    // the block allocated below for a GPU texture.
    const TRect rect = GLTexClip(TRect(left, top, right, bottom), mWidth, mHeight);
    if (GLTexIsEmpty(rect))
        return;
    TColor fill = color;
    if (!HasFlag(kFlagAlpha))
        fill.a = 1;
    const TColor32 word(fill);
    if (IsSlow()) {
        for (int y = rect.top; y < rect.bottom; ++y)
            std::fill_n(mMemory.begin() + ptrdiff_t(size_t(y) * mInternalWidth + size_t(rect.left)),
                        rect.right - rect.left, word);
        return;
    }
    if (!mGLTexture)
        return;
    const std::vector<TColor32> block(size_t(rect.right - rect.left) * size_t(rect.bottom - rect.top), word);
    THoldMutex gl(qnGLLock());
    TGLTexBinding binding(mGLTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, block.data());
    // The sub-image call changes level 0 only, so the smaller levels are rebuilt from it.
    if (HasFlag(kFlagMipmap))
        glGenerateMipmap(GL_TEXTURE_2D);
}

void TGLTextureData::CopyPixels(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target)
{
    const TRect rect = source ? *source : TRect(0, 0, int32_t(mWidth), int32_t(mHeight));
    // The read, the blend and the upload are one step for the other threads.
    THoldMutex gl(qnGLLock());
    if (!target) {
        if (IsSlow())
            DrawPixelsOnCurrentTarget(x, y, rect);
        else
            DrawOnCurrentTarget(x, y, rect);
        return;
    }
    TGLTextureData* destination = FromTexture(target);
    if (!destination)
        return;
    // A copy of the source, so a texture may copy onto itself.
    std::vector<TColor32> pixels = ReadAllPixels();
    // The pitch is the internal width but the limits are the image size, so padding counts as
    // outside the source.
    const TGLTexImage src{pixels.data(), mInternalWidth, mWidth, mHeight};
    // Drawing honours the colour write mask; only reading a GPU texture back into memory does not.
    const uint32_t mask = (IsSlow() || !destination->IsSlow()) ? GLTexWriteMaskBits() : 0xFFFFFFFFu;
    if (destination->IsSlow()) {
        GLTexBlit(x, y, rect, src,
                  {destination->mMemory.data(), destination->mInternalWidth, destination->mWidth, destination->mHeight},
                  mask);
        return;
    }
    if (!destination->mGLTexture)
        return;
    // The target is read back first because pixels outside the rectangle and masked channels must
    // survive the upload, which replaces the whole image.
    std::vector<TColor32> targetPixels = destination->ReadAllPixels();
    GLTexBlit(x, y, rect, src,
              {targetPixels.data(), destination->mInternalWidth, destination->mWidth, destination->mHeight}, mask);
    destination->UploadLevel0(targetPixels.data());
}

// Draws the rectangle as a textured quad, one texel to a pixel, and puts back the GL state it
// saves. It takes no lock itself: CopyPixels already holds it.
void TGLTextureData::DrawOnCurrentTarget(int x, int y, const TRect& source) const
{
    const int width = source.right - source.left, height = source.bottom - source.top;
    if (!mGLTexture || width <= 0 || height <= 0 || !mInternalWidth || !mInternalHeight)
        return;
    unsigned targetWidth, targetHeight;
    qnGLDrawableSize(targetWidth, targetHeight);
    GLint scissor[4], viewport[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    const GLboolean blend = glIsEnabled(GL_BLEND), texturing = glIsEnabled(GL_TEXTURE_2D);

    // The scissor box is the destination (in GL's bottom-up rows).
    glScissor(x, int(qnGLBottomRow(y, height, targetHeight)), width, height);
    // With the viewport over the whole target, the projection set below makes one unit one pixel.
    glViewport(0, 0, GLsizei(targetWidth), GLsizei(targetHeight));
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    TGLTexBinding binding(mGLTexture);
    // Nearest sampling copies texels unmixed. These four settings belong to the texture object and
    // stay on it after the draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // glOrtho multiplies onto the matrix this call leaves, so it has to come first, and an
    // identity load between them would undo it.
    qnGLLoadTargetOrientation();
    glOrtho(0, targetWidth, targetHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // Coordinates are fractions of the internal size: the right edge of a 100-pixel image stored
    // 128 wide is at 0.78125, not 1.
    const float u0 = float(source.left) / float(mInternalWidth), u1 = float(source.right) / float(mInternalWidth);
    const float v0 = float(source.top) / float(mInternalHeight), v1 = float(source.bottom) / float(mInternalHeight);
    const float x0 = float(x), x1 = float(x + width), y0 = float(y), y1 = float(y + height);
    // White leaves the texels unchanged where the texture environment multiplies them by the
    // current colour.
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2f(x1, y0);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y1);
    glTexCoord2f(u0, v1);
    glVertex2f(x0, y1);
    glEnd();

    // The model-view matrix is still the selected one, so it is popped before switching to the
    // projection.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glColor4fv(color);
    if (!texturing)
        glDisable(GL_TEXTURE_2D);
    if (blend)
        glEnable(GL_BLEND);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
}

void TGLTextureData::DrawPixelsOnCurrentTarget(int x, int y, const TRect& source) const
{
    // glDrawPixels reads straight from mMemory, so the rectangle must lie inside the image.
    TRect rect = GLTexClip(source, mWidth, mHeight);
    if (GLTexIsEmpty(rect))
        return;
    // The destination moves by what was clipped off at the left and top.
    long long dx = (long long)x + (rect.left - source.left), dy = (long long)y + (rect.top - source.top);
    unsigned targetWidth, targetHeight;
    qnGLDrawableSize(targetWidth, targetHeight);
    if (dx >= targetWidth || dy >= targetHeight)
        return;
    if (dx < 0) {
        // Cuts off the part left of the target: at dx = -5 a 20-pixel-wide rectangle loses 5
        // columns and draws 15 from 0. The minimum stops at the right edge, so a rectangle wholly
        // outside becomes empty and is caught below.
        rect.left += int32_t(std::min<long long>(-dx, rect.right - rect.left));
        dx = 0;
    }
    if (dy < 0) {
        rect.top += int32_t(std::min<long long>(-dy, rect.bottom - rect.top));
        dy = 0;
    }
    if (GLTexIsEmpty(rect))
        return;
    const GLboolean blend = glIsEnabled(GL_BLEND), texturing = glIsEnabled(GL_TEXTURE_2D);
    // Pixels from glDrawPixels pass through texturing and blending like other fragments, so both
    // are off for a plain copy.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    // Rows go down the screen from the window position of the destination's top edge; a
    // texture's rows already run downwards.
    const bool texture = qnGLTextureTarget().active;
    // On a screen 600 high, dy = 100 gives window row 500, and the zoom of -1 draws the rows
    // downwards from there.
    glWindowPos2i(int(dx), int(texture ? dy : targetHeight - dy));
    glPixelZoom(1, texture ? 1 : -1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The rectangle may be narrower than a row of memory; this makes GL step by the full row.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(mInternalWidth));
    glDrawPixels(rect.right - rect.left, rect.bottom - rect.top, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 &mMemory[size_t(rect.top) * mInternalWidth + size_t(rect.left)]);
    // Back to 0, which the uploads elsewhere rely on: they pass tightly packed rows and set only
    // the alignment.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelZoom(1, 1);
    glWindowPos2i(0, 0);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
    if (blend)
        glEnable(GL_BLEND);
}

// The pointer belongs to the surface texture, so the caller must keep its reference to the texture
// while using it.
TGLTextureData* TGLTextureData::FromTexture(const std::shared_ptr<TTexture>& texture)
{
    const std::shared_ptr<TSurfaceTexture> surface = TSurfaceTexture::FromTexture(texture);
    return surface ? dynamic_cast<TGLTextureData*>(surface->GetData()) : nullptr;
}

} // namespace CV50
