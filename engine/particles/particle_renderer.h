// TParticleRenderer: draws a particle system's live particles, and tells the system what each
// new particle starts with (the prototype) and which members it reads (its Lua init text).
#pragma once
#include "core/str.h"
#include "core/vec.h"

#include <memory>

namespace CV50 {

class TParticleCollection;
class TTexture;

class TParticleRenderer {
public:
    virtual ~TParticleRenderer() = default;
    // Draws every live particle; count is the number the vertex storage must hold.
    virtual void Draw(const TVec3& offset, float alpha, const TParticleCollection& particles, int count) = 0;
    virtual void SetTexture(const std::shared_ptr<TTexture>& texture) = 0;
    virtual void SetRendererOption(const str& name, const float values[4]) = 0;
    virtual const float* GetPrototypeParticle() const = 0;
    virtual int GetPrototypeParticleSize() const = 0;
    // Lua text that allocates the members the renderer reads, in the prototype's order.
    virtual str GetLuaInitString() const = 0;
};

} // namespace CV50
