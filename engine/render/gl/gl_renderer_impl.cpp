// The OpenGL back end of the renderer.
#include "render/gl/gl_renderer_impl.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "core/debug.h"
#include "render/gl/frame_buffer.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_texture_data.h"
#include "render/effect_3d.h"
#include "render/renderer.h"
#include "render/texture.h"

namespace CV50 {

// Set by the constructor and cleared by the destructor, and atomic so that a read on another
// thread gets either null or a whole pointer. It does not own the object.
std::atomic<TRendererImpl*> TRendererImpl::msRendererImplInstance{nullptr};

namespace {

// Each thread that draws into textures has its own frame-buffer object in its own context.
thread_local std::unique_ptr<TFrameBuffer> gRendererImplFrameBuffer;

// GL wants vertex colours as red, green, blue, alpha bytes; TColor32 words hold blue, green,
// red, alpha in memory, so red and blue swap.
uint32_t GLColorBytes(uint32_t word)
{
    // Green and alpha stay in place while the bytes at bits 16 and 0 trade places. For example
    // 0x80FF4020 (alpha 80, red FF, green 40, blue 20) becomes 0x802040FF, which a little-endian
    // machine stores as FF 40 20 80: red, green, blue, alpha.
    return (word & 0xFF00FF00u) | (word >> 16 & 0xFFu) | (word & 0xFFu) << 16;
}

// On false, primitive is left unset, so the caller must give up before reading it, as DrawArrays
// does.
bool GLPrimitive(EDrawType type, GLenum& primitive)
{
    switch (type) {
    case kDrawPoints: primitive = GL_POINTS; return true;
    case kDrawLines: primitive = GL_LINES; return true;
    case kDrawLineStrip: primitive = GL_LINE_STRIP; return true;
    case kDrawTriangles: primitive = GL_TRIANGLES; return true;
    case kDrawTriangleStrip: primitive = GL_TRIANGLE_STRIP; return true;
    case kDrawTriangleFan: primitive = GL_TRIANGLE_FAN; return true;
    }
    return false;
}

GLint GLWrapMode(ETextureMapMode mode)
{
    switch (mode) {
    case kTexMapClamp: return GL_CLAMP_TO_EDGE;
    case kTexMapWrap: return GL_REPEAT;
    case kTexMapMirror: return GL_MIRRORED_REPEAT;
    }
    // Zero stands for an unknown mode. None of the GL wrap constants above is zero, so
    // ActivateTexture can test the result and leave the texture's wrap setting alone.
    return 0;
}

// A rectangle of integers that may lie partly outside [0, size): clamped per side.
int GLClampInt(long long value, int size)
{
    // The value arrives as a long long so that sums of rectangle edges are clamped before they are
    // narrowed to int. The size must not be negative, since std::clamp needs its lower bound not
    // to exceed its upper one.
    return int(std::clamp<long long>(value, 0, size));
}

} // namespace

TRendererImpl::TRendererImpl()
{
    msRendererImplInstance = this;
}

TRendererImpl::~TRendererImpl()
{
    // This releases the frame buffer of the destroying thread only. The object is thread-local, so
    // another thread's lasts until that thread calls DestroyFrameBuffer or ends.
    DestroyFrameBuffer();
    TRendererImpl* self = this;
    // The pointer is cleared only while it still names this object. If a second instance has been
    // constructed meanwhile, the exchange fails and that instance stays published.
    msRendererImplInstance.compare_exchange_strong(self, nullptr);
}

TFrameBuffer* TRendererImpl::GetFrameBuffer()
{
    // Made on the first request of each thread, so a thread that never draws into a texture
    // creates none.
    if (!gRendererImplFrameBuffer)
        gRendererImplFrameBuffer = std::make_unique<TFrameBuffer>();
    return gRendererImplFrameBuffer.get();
}

void TRendererImpl::DestroyFrameBuffer()
{
    gRendererImplFrameBuffer.reset();
}

// Redirects drawing into a texture. The result is false for a null texture, for one without GL
// texture data and for one the frame buffer refuses; in those cases viewport, clipping and
// projection are untouched. EndRenderTarget may follow either outcome.
bool TRendererImpl::BeginRenderTarget(const std::shared_ptr<TTexture>& texture)
{
    mRenderTarget = texture;
    if (!texture)
        return false;
    TGLTextureData* data = TGLTextureData::FromTexture(texture);
    if (!data) {
        qnWriteDbg(str::getFormatted("ERROR: A %s cannot be a render target.", texture->GetTypeName()));
        return false;
    }
    if (!GetFrameBuffer()->PushRenderTarget(data))
        return false;
    // Set only once the push has succeeded, so that EndRenderTarget undoes a redirection that
    // really took place and otherwise just drops the texture reference.
    mTargetPushed = true;
    // The loaded projection was made for the previous target's row order.
    SetProjectionMatrix(mProjection);
    if (TRenderer* renderer = TRenderer::PeekInstance()) {
        const unsigned width = texture->GetWidth(), height = texture->GetHeight();
        renderer->PushViewport(TRect(0, 0, int32_t(width), int32_t(height)));
        renderer->PushClippingRectangle(TURect(0, 0, width, height));
    }
    return true;
}

void TRendererImpl::EndRenderTarget()
{
    mRenderTarget.reset();
    if (!mTargetPushed)
        return;
    // The frame buffer is popped before the projection is loaded again below, because
    // SetProjectionMatrix takes the row order from the target that is current at that moment.
    mTargetPushed = false;
    GetFrameBuffer()->PopRenderTarget();
    if (TRenderer* renderer = TRenderer::PeekInstance()) {
        renderer->PopClippingRectangle();
        renderer->PopViewport();
    }
    SetProjectionMatrix(mProjection);
}

bool TRendererImpl::HasContext()
{
    // SDL keeps the current context per thread, so the answer holds for the calling thread alone.
    return SDL_GL_GetCurrentContext() != nullptr;
}

bool TRendererImpl::BeginDraw()
{
    // Checked before the first GL call, since GL calls without a current context have no defined
    // effect.
    if (!HasContext())
        return false;
    ClearZBuffer(1);
    return true;
}

void TRendererImpl::EndDraw(bool flush)
{
    // A flush only hands the queued commands on for execution; it does not wait until they are
    // complete.
    if (flush)
        glFlush();
}

bool TRendererImpl::Begin2d()
{
    // Flat pictures carry their own colours and may be wound either way, for instance when
    // mirrored, so lighting and culling would darken or drop them. Depth test and blending stay as
    // they were set.
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    return true;
}

void TRendererImpl::GetRenderTargetDims(unsigned& width, unsigned& height) const
{
    qnGLDrawableSize(width, height);
}

TRect TRendererImpl::FlipToGL(const TRect& rect) const
{
    unsigned width, height;
    GetRenderTargetDims(width, height);
    const int w = int(width), h = int(height);
    // GL counts the window's rows from the bottom: engine row y is GL row h - 1 - y, so the
    // rectangle's rows [top, bottom) become [h - bottom, h - top). A texture's rows need no flip.
    const long long rows = (long long)rect.bottom - rect.top;
    // On a window 480 rows high, the rectangle (10, 20, 110, 70) has 50 rows and low = 480 - 70 =
    // 410, which gives (10, 410, 110, 460) in GL. The arithmetic is in long long so that extreme
    // edges cannot overflow.
    const long long low = qnGLBottomRow(rect.top, rows, height);
    TRect gl(GLClampInt(rect.left, w), GLClampInt(low, h), GLClampInt(rect.right, w), GLClampInt(low + rows, h));
    // An inverted rectangle becomes an empty one here. GL rejects a negative width or height in
    // glViewport and glScissor and would keep the previous setting.
    gl.right = std::max(gl.right, gl.left);
    gl.bottom = std::max(gl.bottom, gl.top);
    return gl;
}

void TRendererImpl::ApplyViewport(const TRect& rect)
{
    // mViewport is not touched, so DrawArrays and FillRect can switch to another viewport for one
    // draw and then come back by applying mViewport.
    const TRect gl = FlipToGL(rect);
    glViewport(gl.left, gl.top, gl.right - gl.left, gl.bottom - gl.top);
}

void TRendererImpl::SetViewport(int left, int top, int right, int bottom)
{
    // The rectangle is stored as given, even where it reaches outside the target;
    // SetOrthogonalProjection needs the unclamped edges to work out which part is visible.
    mViewport = TRect(left, top, right, bottom);
    ApplyViewport(mViewport);
}

void TRendererImpl::SetClipRectangle(const TURect& rect)
{
    mClipRect = rect;
    unsigned width, height;
    GetRenderTargetDims(width, height);
    // Scissoring is on only when the rectangle cuts something off: (0, 0, width, height) or
    // anything larger turns it off. The box itself is loaded in both cases.
    if (rect.left > 0 || rect.top > 0 || rect.right < width || rect.bottom < height)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    // Unsigned edges beyond INT32_MAX are far outside any target: clamp before converting.
    auto edge = [](uint32_t v) { return int32_t(std::min<uint32_t>(v, INT32_MAX)); };
    // A right edge of 0xFFFFFFFF becomes INT32_MAX here, and FlipToGL then cuts it to the target's
    // width. Converted directly it would be -1 and leave an empty box.
    const TRect gl = FlipToGL(TRect(edge(rect.left), edge(rect.top), edge(rect.right), edge(rect.bottom)));
    glScissor(gl.left, gl.top, gl.right - gl.left, gl.bottom - gl.top);
}

void TRendererImpl::LoadModelView()
{
    // With row vectors the left factor applies first: a vertex goes from model to world, then to
    // view. GL holds only the product, so both setters have to come through here.
    const TMat4 modelView = mWorld * mView;
    glMatrixMode(GL_MODELVIEW);
    // Row-vector matrices stored row by row have GL's column-major layout already.
    glLoadMatrixf(&modelView.m[0][0]);
}

void TRendererImpl::SetWorldMatrix(const TMat4& matrix)
{
    mWorld = matrix;
    LoadModelView();
}

void TRendererImpl::SetViewMatrix(const TMat4& matrix)
{
    mView = matrix;
    LoadModelView();
}

void TRendererImpl::SetProjectionMatrix(const TMat4& matrix)
{
    // The matrix is kept without the target's orientation, so that the render-target methods can
    // pass it in again when the target changes. The orientation is loaded first and multiplied by
    // the projection, which means vertices are projected before they are oriented. The model-view
    // mode is selected again at the end because DrawArrays pushes its matrix without choosing a
    // mode.
    mProjection = matrix;
    glMatrixMode(GL_PROJECTION);
    qnGLLoadTargetOrientation();
    glMultMatrixf(&mProjection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
}

void TRendererImpl::SetOrthogonalProjection(float nearPlane, float farPlane)
{
    unsigned width, height;
    GetRenderTargetDims(width, height);
    const TRect& v = mViewport;
    // GL only shows the part of the viewport inside the target; the projection covers that
    // part so that viewport coordinates stay one unit to a pixel.
    const float x0 = float(std::max(0, -v.left));
    // With a viewport from -20 to 620 on a target 600 wide, x0 is 20 and x1 is 640 - 20 = 620. The
    // 600 units between them fall on the 600 visible pixels. A viewport wholly inside the target
    // gives 0 and its full width.
    const float x1 = float(v.right - v.left) - float(std::max<long long>(0, (long long)v.right - width));
    const float y0 = float(std::max(0, -v.top));
    const float y1 = float(v.bottom - v.top) - float(std::max<long long>(0, (long long)v.bottom - height));
    TMat4 projection;
    // The larger y goes in before the smaller one, so that y grows downwards from the viewport's
    // top.
    projection.Orthogonal(x0, x1, y1, y0, nearPlane, farPlane);
    SetProjectionMatrix(projection);
}

void TRendererImpl::PushOrthographicProjection(bool viewportSized)
{
    unsigned width, height;
    GetRenderTargetDims(width, height);
    if (viewportSized) {
        width = unsigned(std::max(0, mViewport.right - mViewport.left));
        height = unsigned(std::max(0, mViewport.bottom - mViewport.top));
    }
    glMatrixMode(GL_PROJECTION);
    // The loaded projection is saved on GL's own stack and mProjection keeps its value, so each
    // call needs a matching PopOrthographicProjection.
    glPushMatrix();
    qnGLLoadTargetOrientation();
    glOrtho(0, width, height, 0, mNear, mFar);
    glMatrixMode(GL_MODELVIEW);
}

void TRendererImpl::PopOrthographicProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void TRendererImpl::ClearZBuffer(float)
{
    // The whole target is cleared to GL's clear depth: a render-target pass clears with 0,
    // which as a depth would fail every later depth test.
    GLboolean depthWrite = GL_TRUE;
    // glClear obeys both the depth mask and the scissor box: with depth writes off it would clear
    // nothing, with scissoring on only part. Both are opened for the clear and then put back as
    // they were found.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    glDepthMask(depthWrite);
}

void TRendererImpl::SetBlendMode(EBlendMode mode)
{
    mBlendMode = mode;
    // GL computes source * first factor + destination * second factor. Additive adds the source
    // scaled by its alpha. Subtractive scales the destination by one minus the source: 0.25 over
    // 0.8 leaves 0.6. Multiplicative scales it by the source: 0.5 over 0.8 leaves 0.4.
    switch (mode) {
    case kBlendNormal:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case kBlendOpaque:
        glDisable(GL_BLEND);
        break;
    case kBlendAdditiveAlpha:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case kBlendSubtractive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
        break;
    case kBlendMultiplicative:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        break;
    case kBlendCopy:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        break;
    case kBlendAlphaAdd:
        glEnable(GL_BLEND);
        // Colours mix as in the normal mode, but the alphas are added: 0.5 drawn over 0.3 stores
        // 0.8. The normal mode would store 0.5 * 0.5 + 0.3 * 0.5 = 0.4, less than the source
        // alone.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        break;
    // An unknown mode leaves GL's blending as it was, although mBlendMode already records it.
    default:
        break;
    }
}

void TRendererImpl::SetColorWrite(bool on)
{
    GLboolean mask[4];
    // GL sets all four channels in one call, so the current mask is read back to keep the alpha
    // switch as SetAlphaWrite left it. That method keeps the colour channels in the same way.
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glColorMask(on, on, on, mask[3]);
}

void TRendererImpl::SetAlphaWrite(bool on)
{
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glColorMask(mask[0], mask[1], mask[2], on);
}

void TRendererImpl::SetAlphaTest(uint8_t reference)
{
    // Every alpha is at least 0, so a reference of 0 would reject nothing and the test is turned
    // off. A reference of 128 becomes about 0.502, and pixels with that alpha or more are kept.
    if (reference == 0) {
        glDisable(GL_ALPHA_TEST);
        return;
    }
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, reference / 255.0f);
}

void TRendererImpl::SetCullMode(ECullMode mode)
{
    if (mode == kCullNone) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(mode == kCullCCW ? GL_CCW : GL_CW);
}

void TRendererImpl::SetZBufferTest(bool on)
{
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void TRendererImpl::SetZBufferWrite(bool on)
{
    // GL writes depth only while the depth test is enabled, so this has no effect on draws made
    // after SetZBufferTest(false).
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void TRendererImpl::SetTextureMapMode(ETextureMapMode u, ETextureMapMode v, unsigned stage)
{
    if (stage >= kTextureStages)
        return;
    // Only remembered here: GL stores wrapping in the texture object, so ActivateTexture applies
    // it once the texture is bound.
    mMapU[stage] = u;
    mMapV[stage] = v;
}

void TRendererImpl::ActivateTexture()
{
    if (!mTexture)
        return;
    // A texture that was never loaded is loaded here, inside the draw call, so its first draw can
    // take longer. One in any other state is used as it stands.
    if (mTexture->GetLoadState() == TAsset::kNotLoaded)
        mTexture->InternalLoadNow();
    // A texture without GL storage (slow, or failed to load) draws untextured.
    TGLTextureData* data = TGLTextureData::FromTexture(mTexture);
    if (!data || !data->GetGLTexture())
        return;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, data->GetGLTexture());
    // A minifying filter that reads mipmaps makes a texture without them incomplete, and GL then
    // draws as if it were untextured. Magnification never uses mipmaps, so its filter does not
    // depend on the flag.
    const bool mipmapped = data->HasFlag(TTextureData::kFlagMipmap);
    if (mFilteringMode == kFilterNearest) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else if (mFilteringMode == kFilterLinear) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Only stage 0 carries a texture; its addressing is what the draw samples with.
    if (const GLint wrapS = GLWrapMode(mMapU[0]))
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    if (const GLint wrapT = GLWrapMode(mMapV[0]))
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
}

void TRendererImpl::DeactivateTexture()
{
    // Also runs when ActivateTexture gave up before binding; unbinding and disabling then change
    // nothing that matters to the draw. Texturing is thus off between draws, which is what lets
    // ActivateTexture return early for an untextured one.
    if (!mTexture)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void TRendererImpl::DrawVertices(EDrawType type, const TVertexSet& set)
{
    DrawArrays(type, set, nullptr, 0);
}

void TRendererImpl::DrawIndexedVertices(EDrawType type, const TVertexSet& set, const unsigned short* indices,
                                        int count)
{
    // Besides having nothing to draw, an empty range has no largest element to read below.
    if (!indices || count <= 0)
        return;
    // GL reads the client arrays at every index: one past the set would read out of bounds.
    const unsigned short largest = *std::max_element(indices, indices + count);
    // Indices start at 0, so a set of 4 vertices allows 3 at most. One bad index drops the whole
    // draw.
    if (largest >= set.GetCount()) {
        qnWriteDbg(str::getFormatted("ERROR: Index %d outside the %d vertices given to DrawIndexedVertices.",
                                     int(largest), int(set.GetCount())));
        return;
    }
    DrawArrays(type, set, indices, count);
}

// The common path of both draw methods. Null indices mean the whole set in order, and count is
// then ignored. Client arrays, lighting and texturing are switched on for this draw and off again
// at the end, so an early return must come before they are enabled.
void TRendererImpl::DrawArrays(EDrawType type, const TVertexSet& set, const unsigned short* indices, int count)
{
    GLenum primitive;
    if (!GLPrimitive(type, primitive)) {
        qnWriteDbg(str::getFormatted(
            "Warning: Illegal type(%d) provided for DrawType in DrawVertices. Aborting DrawVertices.\n", int(type)));
        return;
    }
    if (set.GetCount() == 0 || !set.GetVertices())
        return;
    ActivateTexture();

    const auto* base = static_cast<const unsigned char*>(set.GetVertices());
    const GLsizei stride = GLsizei(set.GetStride());
    const TVertexSet::EVertexType layout = set.GetType();
    glEnableClientState(GL_VERTEX_ARRAY);
    // GL keeps the pointer and reads the vertices during the draw call below, so the set's memory
    // must stay put until then. Every layout must begin with three position floats.
    glVertexPointer(3, GL_FLOAT, stride, base);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // This layout has normals and no colours, so GL's lights and material shade it. The other
    // layouts bring finished colours, and lighting stays off for them.
    if (layout == TVertexSet::kVert) {
        glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(TVert, mUV));
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, base + offsetof(TVert, mNormal));
        glEnable(GL_LIGHTING);
    } else {
        const size_t colorOffset = layout == TVertexSet::kPreScaledTransformedLitVert
                                       ? offsetof(TPreScaledTransformedLitVert, mColor)
                                       : offsetof(TLitVert, mColor);
        const size_t uvOffset = layout == TVertexSet::kPreScaledTransformedLitVert
                                    ? offsetof(TPreScaledTransformedLitVert, mUV)
                                    : offsetof(TLitVert, mUV);
        glTexCoordPointer(2, GL_FLOAT, stride, base + uvOffset);
        // The buffer only grows and is reused from draw to draw. It reaches its size before its
        // address is given to GL, as a later resize could move it.
        if (mColorBuffer.size() < set.GetCount())
            mColorBuffer.resize(set.GetCount());
        for (unsigned i = 0; i < set.GetCount(); ++i) {
            uint32_t word;
            // Copied bytewise, so the colour need not be aligned for a 32-bit read whatever the
            // stride.
            std::memcpy(&word, base + size_t(i) * size_t(stride) + colorOffset, sizeof word);
            mColorBuffer[i] = GLColorBytes(word);
        }
        glEnableClientState(GL_COLOR_ARRAY);
        // A stride of 0 means tightly packed. Entry i belongs to vertex i, so the same indices
        // select both vertex and colour.
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, mColorBuffer.data());
    }

    // Pre-scaled vertices are in target pixels: the whole target, no model-view transform.
    const bool targetPixels = layout == TVertexSet::kPreScaledTransformedLitVert;
    if (targetPixels) {
        unsigned width, height;
        GetRenderTargetDims(width, height);
        ApplyViewport(TRect(0, 0, int(width), int(height)));
        PushOrthographicProjection(false);
        // Saves the model-view matrix: PushOrthographicProjection has left that mode selected.
        glPushMatrix();
        glLoadIdentity();
    }

    if (indices)
        glDrawElements(primitive, count, GL_UNSIGNED_SHORT, indices);
    else
        glDrawArrays(primitive, 0, GLsizei(set.GetCount()));

    if (targetPixels) {
        // PopOrthographicProjection selects the model-view mode again as it ends, so the
        // glPopMatrix after it restores the matrix saved above and not a projection.
        PopOrthographicProjection();
        glPopMatrix();
        ApplyViewport(mViewport);
    }

    // All four arrays are disabled whichever layout was drawn. A colour array left on would make a
    // later draw of lit vertices read the previous draw's colours.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_LIGHTING);
    DeactivateTexture();
}

void TRendererImpl::FillRect(unsigned left, unsigned top, unsigned right, unsigned bottom, const TColor& color,
                             std::shared_ptr<TTexture> target)
{
    // The fill has to store the colour as given, alpha included, so blending and the alpha test
    // are suspended and restored afterwards if they were on.
    const GLboolean blend = glIsEnabled(GL_BLEND), alphaTest = glIsEnabled(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);

    if (target) {
        // A target without GL texture data is not filled, but the saved state is still restored
        // below. The edges are limited to INT32_MAX because they are passed on as int.
        if (TGLTextureData* data = TGLTextureData::FromTexture(target))
            data->FillRect(int(std::min<unsigned>(left, INT32_MAX)), int(std::min<unsigned>(top, INT32_MAX)),
                           int(std::min<unsigned>(right, INT32_MAX)), int(std::min<unsigned>(bottom, INT32_MAX)),
                           color);
    } else {
        unsigned width, height;
        GetRenderTargetDims(width, height);
        qnGLPushPixelSpace(int(width), int(height));
        const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_2D);
        glColor4f(color.r, color.g, color.b, color.a);
        // Right and bottom are inclusive: on the window, engine rows top..bottom are GL rows
        // height - 1 - bottom .. height - 1 - top.
        const long long rows = (long long)bottom - top + 1;
        // The sums are done in double because right + 1 in unsigned would wrap to 0 at the largest
        // value. With left 0 and right 9 the edges are 0 and 10: ten columns.
        const double x0 = left, x1 = double(right) + 1;
        const double y0 = double(qnGLBottomRow(top, rows, height)), y1 = y0 + double(rows);
        glRectd(x0, y0, x1, y1);
        if (texturing)
            glEnable(GL_TEXTURE_2D);
        // mViewport has kept the engine's viewport throughout, so it can be applied again once the
        // fill is drawn.
        ApplyViewport(mViewport);
        qnGLPopPixelSpace();
    }

    if (blend)
        glEnable(GL_BLEND);
    if (alphaTest)
        glEnable(GL_ALPHA_TEST);
}

// This back end keeps no options: a value set is dropped, and GetOption answers with an empty
// string for every name.
void TRendererImpl::SetOption(const str&, const str&) {}

str TRendererImpl::GetOption(const str&) const
{
    return str();
}

void TRendererImpl::SetMaterial(const TMaterial& material)
{
    // GL reads four floats from the address given, so a TColor must hold r, g, b and a next to
    // each other in that order.
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &material.mDiffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &material.mAmbient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &material.mSpecular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &material.mEmission.r);
    // GL accepts a shininess from 0 to 128 only; a value outside would raise an error and leave
    // the previous material's in force.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.mShininess, 0.0f, 128.0f));
}

void TRendererImpl::SetShadeMode(int mode)
{
    // Only 1 selects flat shading; every other value gives smooth.
    glShadeModel(mode == 1 ? GL_FLAT : GL_SMOOTH);
}

void TRendererImpl::SetAmbientColor(const TColor& color)
{
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, &color.r);
}

void TRendererImpl::SetLight(unsigned slot, const TLight& light)
{
    // Slots 0 to 3 are accepted and a higher one is ignored. Setting a light also switches it on.
    if (slot > 3)
        return;
    const GLenum id = GL_LIGHT0 + slot;
    glEnable(id);
    glLightfv(id, GL_DIFFUSE, &light.mDiffuse.r);
    glLightfv(id, GL_SPECULAR, &light.mSpecular.r);
    glLightfv(id, GL_AMBIENT, &light.mAmbient.r);
    // A directional light shines along its direction: GL takes the direction towards it.
    const GLfloat position[4] = {light.mType == TLight::kDirectional ? -light.mDirection.x : light.mPosition.x,
                                 light.mType == TLight::kDirectional ? -light.mDirection.y : light.mPosition.y,
                                 light.mType == TLight::kDirectional ? -light.mDirection.z : light.mPosition.z,
                                 light.mType == TLight::kDirectional ? 0.0f : 1.0f};
    // The fourth component tells the kinds apart: 0 for a direction, 1 for a place. A directional
    // light shining along (0, -1, 0) is passed as (0, 1, 0, 0). GL transforms the position by the
    // model-view matrix loaded at this call, so the world and view matrices have to be set
    // beforehand.
    glLightfv(id, GL_POSITION, position);
    // GL divides a positioned light by a0 + a1 * d + a2 * d * d at distance d: with 1, 0 and 0.25,
    // a vertex 2 units away gets half. Directional lights are not attenuated.
    glLightf(id, GL_CONSTANT_ATTENUATION, light.mAttenuation0);
    glLightf(id, GL_LINEAR_ATTENUATION, light.mAttenuation1);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light.mAttenuation2);
    if (light.mType == TLight::kSpot)
        glLightfv(id, GL_SPOT_DIRECTION, &light.mDirection.x);
}

} // namespace CV50
