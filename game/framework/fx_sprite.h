// TFxSprite: a sprite that runs a Lua particle effect where it stands on screen. The effect
// script reads the sprite's screen position and upward direction through the data sources
// "dLocus" and "dUp" and may spawn child effects with the Lua function "CreateFx". Every live
// effect is advanced by one shared task (TFxSpriteAnimTask) in fixed steps of 12 ms, at most 4
// per run, while the game timer runs; particles start moving only once the sprite has been
// drawn. An effect that has finished leaves its parent. Main thread only.
#pragma once
#include "core/anim_task.h"
#include "core/str.h"
#include "core/vec.h"
#include "particles/lua_particle_system.h"
#include "particles/particle_function.h"
#include "render/sprite.h"
#include "script/lua_bind.h"

#include <cstdint>
#include <memory>
#include <set>

struct lua_State;

// A data source pushing one stored two-float vector.
class TEmitterVector : public CV50::TParticleFunction {
public:
    explicit TEmitterVector(CV50::TVec2 value) : mValue(value) {}
    int GetReturnSize(int, const uint8_t*) const override { return 2; }
    bool Process(CV50::TParticleState& particle, CV50::TParticleMachineState& machine) override;

    CV50::TVec2 mValue;
};

// The sprite's position on screen ("dLocus").
class TEmitterLocus : public TEmitterVector {
public:
    TEmitterLocus() : TEmitterVector(CV50::TVec2(400, 300)) {}
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TEmitterLocus"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
};

// The sprite's upward direction on screen ("dUp").
class TEmitterUp : public TEmitterVector {
public:
    TEmitterUp() : TEmitterVector(CV50::TVec2(0, -1)) {}
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TEmitterUp"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
};

CV50::TParticleFunction* TEmitterLocusDynamicCreate();
CV50::TParticleFunction* TEmitterUpDynamicCreate();

class TFxSpriteAnimTask;

class TFxSprite : public CV50::TSprite, public CV50::TLuaBindable {
public:
    static constexpr uint32_t kStepMs = 12;

    // A sprite at the layer with "CreateFx" and "gParent" in its effect's Lua state; a script
    // name starts it (in the task, or the shared one when none is given). The caller adds it
    // to a parent sprite.
    static std::shared_ptr<TFxSprite> Create(int layer, CV50::str const& script, TFxSpriteAnimTask* task = nullptr);
    ~TFxSprite() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFxSprite"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TSprite::IsKindOf(id); }

    // Loads the script (with reset, the effect starts over and waits for a draw again); an
    // empty script does nothing. False when the script cannot be loaded: the sprite then
    // never enters a task.
    bool Init(CV50::str const& script, TFxSpriteAnimTask* task, bool reset);
    // Advances the particles by ms once the sprite has been drawn.
    void Update(int ms);
    // Hands the sprite's place and direction to the effect, then draws the children below
    // it, its texture, the particles and the children above.
    void Draw(const CV50::TDrawSpec& parent, int depth) override;

    bool IsDrawn() const { return mDrawn; }
    CV50::TLuaParticleSystem& GetParticles() { return mParticles; }
    CV50::str const& GetScriptName() const { return mScriptName; }
    CV50::str const& GetScriptFolder() const { return mScriptFolder; }
    std::shared_ptr<TFxSprite> GetRef();

    // The task shared by all effects, made and handed to the platform's tasks on first use.
    static TFxSpriteAnimTask* GetAnimTask();

private:
    explicit TFxSprite(int layer);
    // "CreateFx{x=, y=, layer=, spec=}": a child effect from this sprite's script folder.
    int LuaCreateFx(lua_State* L);
    void PublishLua();

    CV50::TVec3 mParticleOffset;
    TEmitterLocus mLocus;
    TEmitterUp mUp;
    CV50::TLuaParticleSystem mParticles;
    CV50::str mScriptName;
    CV50::str mScriptFolder;
    bool mDrawn = false;
};

// Advances the live effects in steps of 12 ms while the game timer runs; ends (and is
// deleted by its task list) when no effect is left.
class TFxSpriteAnimTask : public CV50::TAnimTask {
public:
    static constexpr uint32_t kMaxSteps = 4;

    // On the platform's time, or on the clock given (tests).
    explicit TFxSpriteAnimTask(std::shared_ptr<CV50::TClock> clock = {});
    ~TFxSpriteAnimTask() override;

    void Add(const std::shared_ptr<TFxSprite>& sprite) { mSprites.insert(sprite); }
    bool Animate() override;
    size_t GetCount() const { return mSprites.size(); }

    static TFxSpriteAnimTask* GetShared() { return sShared; }

private:
    friend class TFxSprite;

    std::set<std::weak_ptr<TFxSprite>, std::owner_less<std::weak_ptr<TFxSprite>>> mSprites;
    uint32_t mLastRun;

    static TFxSpriteAnimTask* sShared;
};
