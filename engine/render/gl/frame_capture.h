// Copies the finished frame (the current GL drawable, before it is shown) into a texture's
// pixels: the renderer's capture of one frame per request. Needs the GL context current.
#pragma once
#include <memory>

namespace CV50 {

class TTexture;

// Reads as much of the drawable (of the given size) as the texture holds, top row first.
void CopyFrameToTexture(const std::shared_ptr<TTexture>& target, unsigned drawableWidth, unsigned drawableHeight);

} // namespace CV50
