-- The bonus dish's sparkle ring: gold sparkles burst out all round the dish when it shows,
-- sink a little and fade within 900 ms; a few more follow while "gActive" holds. The effect ends
-- when the last one is gone.
gActive = true
pAge = Allocate(1)
RequireVelocity()
SetNumParticles(64)
SetTexture("fx/spark")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + f2dRadius(20))
pVelocity:Init(Vec2(fRange(-160, 160), fRange(-160, 160)))
pScale:Init(fRange(0.7, 1.5))
pColor:Init(Color(1, 0.82, 0.4, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pVelocity:Anim(pVelocity + fTimeScale(Vec2(0, 120)))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(Vec3(1, 0.82, 0.4), fFade(pAge, 1, 900, 0)))
Anim(fExpire(fLess(900, pAge)))

local burst = false
function Update(seconds)
    if not burst then
        CreateParticles(36)
        burst = true
    elseif gActive then
        CreateParticles(1)
    elseif GetParticleCount() == 0 then
        Done()
    end
end
