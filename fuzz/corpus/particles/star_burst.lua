-- A burst of mustard sparkles from the effect sprite's place: twenty particles fly out along
-- its upward direction and to the sides, fall back a little and fade out within 600 ms; the
-- effect ends when the last one is gone.
pAge = Allocate(1)
RequireVelocity()
SetNumParticles(32)
SetTexture("fx/spark")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + f2dRadius(4))
pVelocity:Init(dUp * fRange(120, 220) + Vec2(fRange(-90, 90), 0))
pScale:Init(fRange(0.6, 1.2))
pColor:Init(Color(0.95, 0.71, 0.24, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pVelocity:Anim(pVelocity + fTimeScale(Vec2(0, 240)))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(Vec3(0.95, 0.71, 0.24), fFade(pAge, 1, 600, 0)))
Anim(fExpire(fLess(600, pAge)))

local emitted = false
function Update(seconds)
    if not emitted then
        CreateParticles(20)
        emitted = true
    elseif GetParticleCount() == 0 then
        Done()
    end
end
