-- Mustard sparkles trailing a flying mini-game picture: a few each frame from the sprite's
-- place, drifting and fading within 400 ms. "gActive" false (set when the picture lands)
-- stops new ones; the effect ends when the last one is gone.
gActive = true
pAge = Allocate(1)
RequireVelocity()
SetNumParticles(48)
SetTexture("fx/spark")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + f2dRadius(10))
pVelocity:Init(Vec2(fRange(-40, 40), fRange(-40, 40)))
pScale:Init(fRange(0.5, 0.9))
pColor:Init(Color(0.95, 0.71, 0.24, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(Vec3(0.95, 0.71, 0.24), fFade(pAge, 1, 400, 0)))
Anim(fExpire(fLess(400, pAge)))

function Update(seconds)
    if gActive then
        CreateParticles(2)
    elseif GetParticleCount() == 0 then
        Done()
    end
end
