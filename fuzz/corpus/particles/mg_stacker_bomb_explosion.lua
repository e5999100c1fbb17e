-- A bomb going off on the stacker's tray: one puff of orange and smoke-grey particles thrown
-- out in every direction, slowing and fading within 700 ms; the effect ends when the last one
-- is gone.
pAge = Allocate(1)
RequireVelocity()
SetNumParticles(48)
SetTexture("fx/spark")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + f2dRadius(12))
pVelocity:Init(Vec2(fRange(-320, 320), fRange(-320, 200)))
pScale:Init(fRange(1.2, 2.4))
pColor:Init(Color(1.0, 0.55, 0.26, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pVelocity:Anim(pVelocity + fTimeScale(Vec2(0, 300)))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(Vec3(1.0, 0.55, 0.26), fFade(pAge, 1, 700, 0)))
Anim(fExpire(fLess(700, pAge)))

local emitted = false
function Update(seconds)
    if not emitted then
        CreateParticles(40)
        emitted = true
    elseif GetParticleCount() == 0 then
        Done()
    end
end
