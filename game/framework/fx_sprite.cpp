// TFxSprite and its shared animation task.
#include "framework/fx_sprite.h"

#include "core/platform.h"
#include "framework/utils.h"
#include "particles/particle_machine.h"
#include "render/texture.h"

using CV50::str;

// Runs particle scripts as sprites. Init loads a script and enters the sprite into an animation
// task, whose Animate calls Update in fixed steps. Draw refreshes the two vectors the data sources
// push and sets mDrawn; until then Update does nothing, so a script never moves particles from a
// stale position. The task holds only weak references, so an effect released elsewhere drops out
// of the set on the next pass.
TFxSpriteAnimTask* TFxSpriteAnimTask::sShared = nullptr;

namespace {

// Below this the game timer is taken as paused.
constexpr float kFxPausedTick = 0.00001f;
constexpr uint32_t kFxTaskDelayMs = 15;

} // namespace

// ---- data sources ----

bool TEmitterVector::Process(CV50::TParticleState&, CV50::TParticleMachineState& machine)
{
    const float values[2] = {mValue.x, mValue.y};
    machine.Push(values, 2);
    return true;
}

CV50::TParticleFunction* TEmitterLocusDynamicCreate()
{
    return new TEmitterLocus;
}

CV50::TParticleFunction* TEmitterUpDynamicCreate()
{
    return new TEmitterUp;
}

CV50::TClassId TEmitterLocus::ClassId()
{
    // The factory's address serves as the class id, so each source class needs a factory function
    // of its own for IsKindOf to tell them apart.
    return reinterpret_cast<CV50::TClassId>(&TEmitterLocusDynamicCreate);
}

CV50::TClassId TEmitterUp::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TEmitterUpDynamicCreate);
}

// ---- TFxSprite ----

CV50::TClassId TFxSprite::ClassId()
{
    // Not creatable by name: its id is its own address.
    return reinterpret_cast<CV50::TClassId>(&TFxSprite::ClassId);
}

TFxSprite::TFxSprite(int layer) : TSprite(layer), mParticles(nullptr) {}

TFxSprite::~TFxSprite() = default;

std::shared_ptr<TFxSprite> TFxSprite::Create(int layer, str const& script, TFxSpriteAnimTask* task)
{
    std::shared_ptr<TFxSprite> sprite(new TFxSprite(layer));
    // Init without reset does not publish, so the Lua globals have to be set here, before the
    // script is loaded.
    sprite->PublishLua();
    const std::string_view name = script.view();
    const size_t slash = name.find('/');
    // Only the first slash counts: "smoke/puff" gives "smoke", while a name without a slash is
    // kept whole as the folder.
    sprite->mScriptFolder = slash == std::string_view::npos ? script : str(name.data(), slash);
    if (script.bytes())
        sprite->Init(script, task, false);
    return sprite;
}

std::shared_ptr<TFxSprite> TFxSprite::GetRef()
{
    return std::static_pointer_cast<TFxSprite>(shared_from_this());
}

bool TFxSprite::Init(str const& script, TFxSpriteAnimTask* task, bool reset)
{
    if (reset) {
        mDrawn = false;
        mParticles.NewScript();
        // Has to follow NewScript, since it writes into whichever Lua state mParticles holds at
        // that moment.
        PublishLua();
    }
    if (!script.bytes())
        return true;
    mParticles.RegisterDataSource(str("dLocus"), &mLocus);
    mParticles.RegisterDataSource(str("dUp"), &mUp);
    if (!mParticles.Load(script))
        return false;
    mScriptName = script;
    (task ? task : GetAnimTask())->Add(GetRef());
    return true;
}

void TFxSprite::Update(int ms)
{
    if (mDrawn)
        mParticles.Update(ms);
}

void TFxSprite::Draw(const CV50::TDrawSpec& parent, int depth)
{
    if (!IsVisible())
        return;
    const CV50::TDrawSpec spec = GetDrawSpec().GetRelative(parent);
    mLocus.mValue = CV50::TVec2(spec.mMatrix.m[2][0], spec.mMatrix.m[2][1]);
    // Row 1 is the sprite's own y axis. An unturned, unscaled matrix has (0, 1) there and gives
    // (0, -1), the value mUp starts with; the length grows with the scale.
    mUp.mValue = CV50::TVec2(spec.mMatrix.m[1][0], -spec.mMatrix.m[1][1]);
    mDrawn = true;
    auto child = GetChildren().begin();
    const auto end = GetChildren().end();
    if (depth != 0)
        for (; child != end && (*child)->GetLayer() < 0; ++child) {
            // The copy keeps the child alive through its Draw even if the list lets go of it. The
            // loop stops at the first layer of 0 or more, so it relies on children being sorted by
            // layer.
            const std::shared_ptr<CV50::TSprite> kept = *child;
            kept->Draw(spec, depth - 1);
        }
    if (GetTexture())
        DrawSprite(spec);
    mParticles.Draw(mParticleOffset);
    if (depth != 0)
        for (; child != end; ++child) {
            const std::shared_ptr<CV50::TSprite> kept = *child;
            kept->Draw(spec, depth - 1);
        }
}

TFxSpriteAnimTask* TFxSprite::GetAnimTask()
{
    if (!TFxSpriteAnimTask::sShared) {
        auto* task = new TFxSpriteAnimTask();
        TFxSpriteAnimTask::sShared = task;
        task->SetDelay(kFxTaskDelayMs, CV50::TAnimTask::kRepeatFromNow);
        if (CV50::TPlatform* platform = CV50::TPlatform::GetInstance())
            platform->AdoptTask(task);
    }
    return TFxSpriteAnimTask::sShared;
}

// ---- TFxSpriteAnimTask ----

TFxSpriteAnimTask::TFxSpriteAnimTask(std::shared_ptr<CV50::TClock> clock) : TAnimTask(std::move(clock))
{
    mLastRun = GetTime();
}

TFxSpriteAnimTask::~TFxSpriteAnimTask()
{
    // A task made separately must not clear the pointer to the shared one. Clearing it lets
    // GetAnimTask make a new task after this one ended.
    if (sShared == this)
        sShared = nullptr;
}

bool TFxSpriteAnimTask::Animate()
{
    const uint32_t now = GetTime();
    // Whole steps only: 40 ms gives 3, and 100 ms gives 8, cut to 4 below. The remainder is not
    // carried over, because mLastRun moves to now.
    uint32_t steps = (now - mLastRun) / TFxSprite::kStepMs;
    TUtils* utils = TUtils::GetInstance();
    // Time lost to a pause or beyond 4 steps is dropped: effects slow down, never skip.
    if (!utils || utils->GetTimer(TUtils::kGameTimer).GetTickTime() < kFxPausedTick)
        steps = 0;
    else if (steps > kMaxSteps)
        steps = kMaxSteps;
    for (auto entry = mSprites.begin(); entry != mSprites.end();) {
        // Stepping on before the body runs keeps the loop valid when current is erased; a set's
        // other iterators survive both erasing and inserting.
        const auto current = entry++;
        const std::shared_ptr<TFxSprite> sprite = current->lock();
        if (sprite && !sprite->GetParticles().IsDone()) {
            for (uint32_t i = 0; i < steps; ++i)
                sprite->Update(int(TFxSprite::kStepMs));
            continue;
        }
        mSprites.erase(current);
        if (sprite && sprite->GetParent())
            sprite->GetParent()->RemoveChild(sprite);
    }
    mLastRun = now;
    return !mSprites.empty();
}
