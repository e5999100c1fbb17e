// TParticleFrames: what a particle renderer needs of a texture with frames (an animated
// texture): each frame's registration point and size, choosing the frame that is drawn, and
// the texture that holds the chosen frame's pixels.
#pragma once
#include "core/vec.h"

#include <memory>

namespace CV50 {

class TTexture;

class TParticleFrames {
public:
    virtual ~TParticleFrames() = default;
    virtual TVec2 GetFrameRegistration(int frame) = 0;
    virtual TVec2 GetFrameSize(int frame) = 0;
    // Makes the frame the current one; a number outside the frames leaves none current.
    virtual void SetParticleFrame(int frame) = 0;
    // The current frame's own texture (a rectangle of a bigger picture); empty when there is
    // no current frame.
    virtual std::shared_ptr<TTexture> GetParticleFrameTexture() = 0;
};

} // namespace CV50
