-- White glints trailing a flying mini-game picture: fewer and larger than mg_star_1, fading
-- within 300 ms. "gActive" false stops new ones; the effect ends when the last one is gone.
gActive = true
pAge = Allocate(1)
RequireVelocity()
SetNumParticles(24)
SetTexture("fx/spark")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + f2dRadius(6))
pVelocity:Init(Vec2(fRange(-20, 20), fRange(-60, -20)))
pScale:Init(fRange(0.9, 1.4))
pColor:Init(Color(1, 0.98, 0.9, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(Vec3(1, 0.98, 0.9), fFade(pAge, 1, 300, 0)))
Anim(fExpire(fLess(300, pAge)))

local frame = 0
function Update(seconds)
    frame = frame + 1
    if gActive then
        if frame % 2 == 0 then
            CreateParticles(1)
        end
    elseif GetParticleCount() == 0 then
        Done()
    end
end
