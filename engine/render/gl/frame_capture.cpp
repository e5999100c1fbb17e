// Frame capture by read-back: the drawable's pixels go through the texture's write lock.
#include "render/gl/frame_capture.h"

#include "render/gl/gl_headers.h"
#include "render/gl/gl_lock.h"
#include "render/texture.h"

#include <algorithm>

namespace CV50 {

void CopyFrameToTexture(const std::shared_ptr<TTexture>& target, unsigned drawableWidth, unsigned drawableHeight)
{
    THoldMutex gl(qnGLLock());
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!target || !target->Lock(&pixels, &pitch, TTexture::kLockWrite))
        return;
    const unsigned rows = std::min(target->GetHeight(), drawableHeight);
    const unsigned columns = std::min({target->GetWidth(), pitch, drawableWidth});
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // GL counts rows from the bottom; the texture's first row is the top.
    for (unsigned row = 0; row < rows; ++row)
        glReadPixels(0, GLint(drawableHeight - 1 - row), GLsizei(columns), 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     pixels + size_t(row) * pitch);
    target->Unlock();
}

} // namespace CV50
