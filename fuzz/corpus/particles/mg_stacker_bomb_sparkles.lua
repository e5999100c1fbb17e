-- Gold sparkles after a bomb on the stacker's tray: small glints rising from the blast for
-- 300 ms, each fading within 500 ms; the effect ends when the last one is gone.
pAge = Allocate(1)
RequireVelocity()
SetNumParticles(40)
SetTexture("fx/spark")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + f2dRadius(30))
pVelocity:Init(Vec2(fRange(-60, 60), fRange(-180, -60)))
pScale:Init(fRange(0.4, 0.8))
pColor:Init(Color(1.0, 0.76, 0.0, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(Vec3(1.0, 0.76, 0.0), fFade(pAge, 1, 500, 0)))
Anim(fExpire(fLess(500, pAge)))

local elapsed = 0
function Update(seconds)
    elapsed = elapsed + seconds
    if elapsed < 0.3 then
        CreateParticles(3)
    elseif GetParticleCount() == 0 then
        Done()
    end
end
