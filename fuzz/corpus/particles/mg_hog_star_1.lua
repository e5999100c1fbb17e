-- Mint sparkles trailing a found object on its way to the dish: a few each frame from the
-- picture's place, drifting and fading within 350 ms. "gActive" false (set when the picture
-- lands) stops new ones; the effect ends when the last one is gone.
gActive = true
pAge = Allocate(1)
RequireVelocity()
SetNumParticles(40)
SetTexture("fx/spark")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + f2dRadius(12))
pVelocity:Init(Vec2(fRange(-50, 50), fRange(-50, 50)))
pScale:Init(fRange(0.5, 0.9))
pColor:Init(Color(0.36, 0.76, 0.64, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(Vec3(0.36, 0.76, 0.64), fFade(pAge, 1, 350, 0)))
Anim(fExpire(fLess(350, pAge)))

function Update(seconds)
    if gActive then
        CreateParticles(2)
    elseif GetParticleCount() == 0 then
        Done()
    end
end
