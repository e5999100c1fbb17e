// TLuaParticleSystem: a particle effect written as a Lua script. The script declares the
// members each particle carries, builds expressions over them with the particle library
// (particles.lua) and hands them to the system, which compiles each once into instructions of
// the particle machine: a start-up stream run on every new particle and a per-frame stream run
// on every live particle at each update. The script's Update only decides how many particles
// to emit. With "lpsonescript" set all systems share one Lua state.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "particles/particle_function.h"
#include "particles/particle_machine.h"
#include "script/lua_bind.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct lua_State;

namespace CV50 {

class TParticleCollection;
class TParticleRenderer;
class TRandom;
class TScript;
class TScriptCode;

class TLuaParticleSystem : public TLuaBindable {
public:
    // Without a renderer the system makes a 2D renderer of its own.
    explicit TLuaParticleSystem(TParticleRenderer* renderer = nullptr);
    ~TLuaParticleSystem() override;
    TLuaParticleSystem(const TLuaParticleSystem&) = delete;
    TLuaParticleSystem& operator=(const TLuaParticleSystem&) = delete;

    // Resets to an empty effect and builds (or joins) the script state.
    void NewScript();
    // A name with ".lua" is a script file, anything else Lua source; false when the file does
    // not exist or does not compile.
    virtual bool Load(const str& name);
    // Runs the script's Update with the seconds, then the per-frame stream on every particle.
    virtual void Update(int ms);
    void Draw(const TVec3& offset);
    bool IsDone() const { return mDone; }
    int GetParticleCount() const;

    // Names the source to Lua as a member with offset -n (n its place in the list); returns -n.
    int RegisterDataSource(const str& name, TParticleFunction* source);
    // Enters the function in the registry and defines the Lua function that builds its node.
    void RegisterFunction(const str& name, TParticleFunctionCreate create);
    // A new instance of the registered function; empty (and a script alert) for unknown names.
    std::shared_ptr<TParticleFunction> GetParticleFunction(const str& name);
    // Data source n, counting from 1, or null.
    TParticleFunction* GetDataSource(int n) const;

    // The operations behind the script's globals.
    void SetRendererOption(const str& name, const float values[4]);
    void SetNumParticles(int n);
    void SetTexture(const str& name);
    void CreateParticles(double n);
    // Appends a member of size floats; its offset, or -1 when the record would pass 255 floats.
    int Allocate(int size);
    void AccumulateInitStream();
    void AccumulateAnimStream();
    void Done() { mDone = true; }

    TScript* GetScript() const { return mScript; }
    TParticleRenderer* GetRenderer() const { return mRenderer; }
    const TParticleCollection& GetCollection() const { return *mCollection; }
    const std::vector<PInstruction>& GetInitStream() const { return mInitStream; }
    const std::vector<PInstruction>& GetAnimStream() const { return mAnimStream; }
    const std::vector<PInstruction>& GetScratchStream() const { return mScratchStream; }
    float GetEmissionBalance() const { return mEmissionBalance; }
    int GetUpdateIndex() const { return mUpdateIndex; }
    int GetFloatsPerParticle() const { return mFloatsPerParticle; }
    // True after a script used an unknown function or went beyond the machine's limits; the
    // system then stays empty.
    bool HasFailed() const { return mFailed; }

    static constexpr int kMaxParticles = 1 << 20;

    static TRandom& GetRandom();
    static TFailure mDefaultFailureHandler;
    static TFailure* mFailureHandler;

    // A member named to Lua: offset in the low 16 bits (signed), size in the high 16 bits.
    static int32_t MakeMember(int offset, int size) { return int32_t(uint32_t(uint16_t(offset)) | uint32_t(size) << 16); }
    static int MemberOffset(int32_t member) { return int16_t(uint32_t(member) & 0xffff); }
    static int MemberSize(int32_t member) { return int(uint32_t(member) >> 16); }

private:
    friend struct TLuaParticleSystemBinding;

    // The globals that work on the Lua stack themselves (lua_particle_system_lua.cpp).
    int LuaSetRendererOption(lua_State* L);
    int LuaAllocate(lua_State* L);
    int LuaCompileParam(lua_State* L);
    int LuaGetParticleMemberParts(lua_State* L);
    // Compiles one value into the scratch stream; its size in floats, or -1 for no value.
    int CompileValue(lua_State* L, int index);

    void RunStream(const std::vector<PInstruction>& stream, float* particle, uint32_t ms);
    void ProcessParticles(int ms);
    // A stream met a limit of the machine: one "ERROR: " line, every particle dropped.
    void Stop(const char* reason);
    void ReleaseScript();

    bool mOwnsRenderer;
    TParticleRenderer* mRenderer;
    std::unique_ptr<TParticleCollection> mCollection;
    TScript* mScript = nullptr;
    int32_t mUpdateIndex = 0;
    std::shared_ptr<TScriptCode> mScriptCode;
    str mScriptFolder;
    std::vector<float> mParticleBlock;
    uint8_t mFloatsPerParticle = 0;
    std::vector<uint8_t> mMemberSizes;
    std::vector<TParticleFunction*> mDataSources;
    std::map<str, TParticleFunctionCreate> mFunctions;
    std::vector<PInstruction> mInitStream;
    std::vector<PInstruction> mAnimStream;
    std::vector<PInstruction> mScratchStream;
    float mDrawAlpha = 1.0f;
    float mEmissionBalance = 0;
    bool mDone = false;
    bool mFailed = false;
    // One machine, so an update does not allocate.
    std::unique_ptr<TParticleMachineState> mMachine;

    static std::unique_ptr<TRandom> gRandom;
    static int gRandomCount;
    static TScript* gScript;
    static int gScriptUseCount;
    static int gUpdateCount;
};

} // namespace CV50
