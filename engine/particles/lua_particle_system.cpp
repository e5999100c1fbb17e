// The particle system's life cycle, emission, streams and script loading.
#include "particles/lua_particle_system.h"

#include "assets/asset_manager.h"
#include "core/debug.h"
#include "core/platform.h"
#include "core/random.h"
#include "fs/file.h"
#include "particles/lua_particle_system_lua.h"
#include "particles/particle_collection.h"
#include "particles/particle_functions.h"
#include "particles/particle_renderer_2d.h"
#include "render/texture.h"
#include "script/script.h"
#include "script/script_code.h"

#include <algorithm>
#include <cmath>
#include <lua.hpp>

namespace CV50 {

// Runs a particle effect whose rules come from a Lua script. NewScript prepares the Lua state, the
// function registry and the renderer's init string; Load then runs the script, which can allocate
// members, size the pool and fill the two instruction streams. Update calls the script's own
// Update, which may emit through CreateParticles, and ProcessParticles then runs the per-frame
// stream and removes dead particles. In one-script mode systems share gScript, counted by
// gScriptUseCount, so globals are rebound before a system's code runs. After a machine fault Stop
// empties the effect, and Update does nothing until NewScript.
TFailure TLuaParticleSystem::mDefaultFailureHandler;
TFailure* TLuaParticleSystem::mFailureHandler = &TLuaParticleSystem::mDefaultFailureHandler;
std::unique_ptr<TRandom> TLuaParticleSystem::gRandom;
int TLuaParticleSystem::gRandomCount = 0;
TScript* TLuaParticleSystem::gScript = nullptr;
int TLuaParticleSystem::gScriptUseCount = 0;
// Only grows, so a number, and with it the name UpdateN in the shared state, is not given out
// twice.
int TLuaParticleSystem::gUpdateCount = 0;

namespace {

// Asked at construction and in NewScript; Load and Update compare mScript with gScript instead, so
// a system keeps to the state it was given.
bool OneScriptMode()
{
    return TPlatform::IsEnabled(str("lpsonescript"));
}

} // namespace

TLuaParticleSystem::TLuaParticleSystem(TParticleRenderer* renderer)
    : mOwnsRenderer(renderer == nullptr), mRenderer(renderer ? renderer : new T2dParticleRenderer()),
      mCollection(std::make_unique<TParticleCollection>()), mMachine(std::make_unique<TParticleMachineState>(this, TParticleMachineState::kMaxLanes))
{
    // The first system seeds the shared generator from a fresh GUID, taken as four 32-bit words. A
    // generator that GetRandom made earlier is kept as it is.
    if (!gRandom) {
        uint32_t guid[4];
        qnGenerateGUID(guid);
        gRandom = std::make_unique<TRandom>();
        gRandom->SeedArray(guid, 4);
    }
    ++gRandomCount;
    if (OneScriptMode())
        mUpdateIndex = gUpdateCount++;
    NewScript();
}

TLuaParticleSystem::~TLuaParticleSystem()
{
    *mAlive = 0;
    if (--gRandomCount == 0)
        gRandom.reset();
    ReleaseScript();
    mCollection.reset();
    if (mOwnsRenderer)
        delete mRenderer;
}

// A state of the system's own is deleted at once, the shared one only with its last user. Does
// nothing without a state, so NewScript can call it on a new system.
void TLuaParticleSystem::ReleaseScript()
{
    if (!mScript)
        return;
    if (mScript == gScript) {
        if (--gScriptUseCount == 0) {
            delete gScript;
            gScript = nullptr;
        } else {
            // Other systems still use the state, so only this one's saved function goes: index 2
            // runs "Update2=nil". The full collection then frees what nothing else refers to.
            gScript->DoLuaString(str::getFormatted("Update%d=nil", mUpdateIndex));
            lua_gc(gScript->GetState(), LUA_GCCOLLECT, 0);
        }
    } else {
        delete mScript;
    }
    mScript = nullptr;
}

TRandom& TLuaParticleSystem::GetRandom()
{
    // Functions may run outside any system's life (a test's machine); they get a generator too.
    if (!gRandom)
        gRandom = std::make_unique<TRandom>();
    return *gRandom;
}

void TLuaParticleSystem::NewScript()
{
    mInitStream.clear();
    mAnimStream.clear();
    mScratchStream.clear();
    mDataSources.clear();
    mMemberSizes.clear();
    mCollection->Reset();
    mParticleBlock = {};
    mFailed = false;

    const bool oneScript = OneScriptMode();
    bool loadLibrary = false;
    // Outside one-script mode the state is made anew each time; in that mode the first system
    // makes the shared state and later ones join it. A system already on the shared state takes
    // neither branch and is not counted twice.
    if (!oneScript || !gScript) {
        ReleaseScript();
        mScript = new TScript();
        TLuaParticleSystemBinding::PrepareState(*this, mScript->GetState());
        if (oneScript) {
            gScript = mScript;
            ++gScriptUseCount;
        }
        loadLibrary = true;
    } else if (mScript != gScript) {
        ReleaseScript();
        ++gScriptUseCount;
        mScript = gScript;
    }

    mFunctions.clear();
    const std::pair<const char*, TParticleFunctionCreate> operators[] = {
        {"assign", &FAssign::DynamicCreate}, {"lt", &FLt::DynamicCreate},     {"le", &FLe::DynamicCreate},
        {"add", &FAdd::DynamicCreate},       {"unm", &FUnm::DynamicCreate},   {"mul", &FMul::DynamicCreate},
        {"div", &FDiv::DynamicCreate},       {"sub", &FSub::DynamicCreate},   {"index", &FIndex::DynamicCreate},
        {"vindex", &FVIndex::DynamicCreate}, {"newindex", &FNewIndex::DynamicCreate},
    };
    for (const auto& [name, create] : operators)
        mFunctions[str(name)] = create;
    const std::pair<const char*, TParticleFunctionCreate> functions[] = {
        {"fTimeScale", &FTimeScale::DynamicCreate},
        {"fAge", &FAge::DynamicCreate},
        {"fPick", &FPick::DynamicCreate},
        {"fSelect", &FSelect::DynamicCreate},
        {"fFade", &FFade::DynamicCreate},
        {"fHsl", &FHSL::DynamicCreate},
        {"fOpenCycle", &FOpenCycle::DynamicCreate},
        {"fClosedCycle", &FClosedCycle::DynamicCreate},
        {"fAlpha", &FAlpha::DynamicCreate},
        {"fDebug", &FDebug::DynamicCreate},
        {"fDistance", &FDistance::DynamicCreate},
        {"f2dRadius", &F2dRadius::DynamicCreate},
        {"f2dRotation", &F2dRotation::DynamicCreate},
        {"fVec", &FVec::DynamicCreate},
        {"fRange", &FRange::DynamicCreate},
        {"fExpire", &FExpire::DynamicCreate},
        {"fLess", &FLt::DynamicCreate},
        {"fLessEqual", &FLe::DynamicCreate},
    };
    for (const auto& [name, create] : functions)
        RegisterFunction(str(name), create);

    TLuaParticleSystemBinding::BindGlobals(*this, mScript->GetState());
    if (loadLibrary)
        TLuaParticleSystemBinding::RunLibrary(*mScript);
    // Back to zero before the renderer's init string runs, so that members it allocates start at
    // offset 0.
    mFloatsPerParticle = 0;
    lua_State* L = mScript->GetState();
    const str init = mRenderer->GetLuaInitString();
    if (luaL_loadbuffer(L, init.get_utf8(), size_t(init.bytes()), "TLuaParticleSystem ParticleRenderer init string") == 0)
        mScript->RunFunction(0, 0);
    else
        lua_pop(L, 1);
}

bool TLuaParticleSystem::Load(const str& name)
{
    mEmissionBalance = 0;
    const bool oneScript = mScript == gScript;
    // In a shared state the globals still name the system made last; this one loads now.
    if (oneScript)
        TLuaParticleSystemBinding::BindGlobals(*this, mScript->GetState());
    if (name.find(str(".lua")) < 0) {
        mScript->DoLuaString(name);
    } else {
        if (!TFile::Exists(name))
            return false;
        // "fx/rain/drop.lua" gives the folder "fx/rain/", slash kept; a bare file name gives an
        // empty one. SetTexture puts this folder before texture names.
        const int slash = name.find('/', str::kBackwards);
        mScriptFolder = slash >= 0 ? name.substr(0, slash + 1) : str();
        str error;
        mScriptCode = TScriptCode::Get(name, mScriptFolder + str("?;fx/?"), &error);
        if (!mScriptCode) {
            qnWriteDbg(str("Lua error: ") + error);
            return false;
        }
        lua_State* L = mScript->GetState();
        if (luaL_loadbuffer(L, mScriptCode->GetCode(), size_t(mScriptCode->GetCodeLength()), name.get_utf8()) != 0) {
            qnWriteDbg(str("Lua error: ") + qnLuaText(L, -1));
            lua_pop(L, 1);
            return false;
        }
        mScript->RunFunction(0, 0);
    }
    // The next script loaded may define Update again, so the function is saved under this system's
    // own name, which its Update then calls.
    if (oneScript)
        mScript->DoLuaString(str::getFormatted("Update%d=Update", mUpdateIndex));
    // An effect that cannot run reports itself done, so that its owner lets it go.
    mDone = mFailed;
    return true;
}

void TLuaParticleSystem::Update(int ms)
{
    if (mFailed)
        return;
    const double seconds = double(ms) / 1000.0;
    if (mScript == gScript) {
        // In the shared state CreateParticles and Done may still be bound to another system, so
        // both are pointed here before this script runs.
        TLuaParticleSystemBinding::BindEmission(*this, mScript->GetState());
        mScript->DoLuaString(str::getFormatted("Update%d(%f);", mUpdateIndex, seconds));
    } else {
        mScript->DoLuaString(str::getFormatted("Update(%f);", seconds));
    }
    // Runs after the script, so a particle emitted in this update already gets a per-frame pass,
    // with the full ms.
    ProcessParticles(ms);
}

void TLuaParticleSystem::Draw(const TVec3& offset)
{
    if (mCollection->GetCount() > 0)
        mRenderer->Draw(offset, mDrawAlpha, *mCollection, mCollection->GetCapacity());
}

int TLuaParticleSystem::GetParticleCount() const
{
    return mCollection->GetCount();
}

// The system keeps the bare pointer and does not delete it, so the source has to outlive its use
// here. The second source gets offset -2; a refused one gets 0, which no registered source has.
int TLuaParticleSystem::RegisterDataSource(const str& name, TParticleFunction* source)
{
    // A 16-bit offset names at most 32768 sources.
    if (!source || mDataSources.size() >= 32768) {
        qnWriteDbg(str("ERROR: a particle data source could not be registered: ") + name);
        return 0;
    }
    mDataSources.push_back(source);
    source->SetName(name);
    const int offset = -int(mDataSources.size());
    TLuaParticleSystemBinding::SetMemberGlobal(mScript->GetState(), name,
                                               MakeMember(offset, source->GetReturnSize(0, nullptr)));
    return offset;
}

void TLuaParticleSystem::RegisterFunction(const str& name, TParticleFunctionCreate create)
{
    mFunctions[name] = create;
    // CreateValue is looked up only when the Lua function is called, so this can be defined before
    // the library has run.
    mScript->DoLuaString(
        str::getFormatted("function %s(...) return CreateValue('%s',{...}); end", name, name));
}

std::shared_ptr<TParticleFunction> TLuaParticleSystem::GetParticleFunction(const str& name)
{
    const auto found = mFunctions.find(name);
    if (found == mFunctions.end() || !found->second) {
        mScript->DoLuaString(str::getFormatted("_ALERT('Type not found: %s');", name));
        return {};
    }
    return std::shared_ptr<TParticleFunction>(found->second());
}

TParticleFunction* TLuaParticleSystem::GetDataSource(int n) const
{
    return n >= 1 && size_t(n) <= mDataSources.size() ? mDataSources[size_t(n - 1)] : nullptr;
}

void TLuaParticleSystem::SetRendererOption(const str& name, const float values[4])
{
    mRenderer->SetRendererOption(name, values);
}

void TLuaParticleSystem::SetNumParticles(int n)
{
    // A pool this large is a script's mistake; refusing it keeps the program alive.
    if (n > kMaxParticles) {
        qnWriteDbg(str::getFormatted("ERROR: SetNumParticles(%d) asks for more than %d particles", n, kMaxParticles));
        return;
    }
    n = std::max(n, 0);
    // The record length comes from the members allocated so far, so Allocate calls belong before
    // this one. For 100 particles of 7 floats the block holds 700 zeros.
    mParticleBlock.assign(size_t(n) * mFloatsPerParticle, 0.0f);
    mCollection->InitNumParticles(n, mFloatsPerParticle, mParticleBlock.data());
}

void TLuaParticleSystem::SetTexture(const str& name)
{
    TAssetManager* manager = TAssetManager::GetInstance();
    if (!manager)
        return;
    const auto valid = [](const std::shared_ptr<TAsset>& asset) {
        if (!asset || asset->GetLoadState() == TAsset::kFailed)
            return false;
        if (asset->GetLoadState() == TAsset::kNotLoaded)
            asset->InternalLoadNow();
        return asset->GetLoadState() != TAsset::kFailed;
    };
    const str inFolder = mScriptFolder + name;
    // Tried in order and run only when reached: both names through GetAsset, then both through
    // LoadAsset. In folder "fx/" the name "spark" is asked for as "spark" and "fx/spark".
    const std::function<std::shared_ptr<TAsset>()> lookups[] = {
        [&] { return manager->GetAsset(name); },
        [&] { return manager->GetAsset(inFolder); },
        [&] { return manager->LoadAsset(name, false, true); },
        [&] { return manager->LoadAsset(inFolder, false, true); },
    };
    for (const auto& lookup : lookups) {
        const std::shared_ptr<TAsset> asset = lookup();
        if (!valid(asset))
            continue;
        // The first usable asset ends the search; if it is not a texture, the renderer keeps what
        // it has.
        if (std::shared_ptr<TTexture> texture = asset->GetCast<TTexture>())
            mRenderer->SetTexture(texture);
        return;
    }
}

void TLuaParticleSystem::CreateParticles(double n)
{
    // A balance that is not a number would never emit again.
    if (mCollection->GetCapacity() == 0 || mFailed || !std::isfinite(n))
        return;
    // The balance carries fractions between calls. With 0.5 a call it reaches 0.5, emits one and
    // drops to -0.5; the next call brings 0 and emits none; the third emits again.
    mEmissionBalance += float(n);
    // The renderer's prototype may be longer than the record the script declared, so the copy
    // stops at the shorter.
    const int prototypeSize = std::min(mRenderer->GetPrototypeParticleSize(), int(mFloatsPerParticle));
    while (mEmissionBalance > 0) {
        mEmissionBalance -= 1;
        float* particle = mCollection->NewParticle();
        if (!particle) {
            // The pool is full. The remaining demand is dropped, or it would burst out once
            // records come free.
            mEmissionBalance = 0;
            break;
        }
        std::fill_n(particle, mFloatsPerParticle, 0.0f);
        std::copy_n(mRenderer->GetPrototypeParticle(), prototypeSize, particle);
        // The start-up stream sees a zeroed record with the prototype copied over it, and a time
        // step of 0. The particle joins the live list only afterwards.
        RunStream(mInitStream, particle, 0);
        // Stop has already emptied the pool, so this record must not be added.
        if (mFailed)
            return;
        mCollection->AddLive(particle);
    }
}

int TLuaParticleSystem::Allocate(int size)
{
    // Offsets count floats: sizes 3 and then 4 give offsets 0 and 3 and a record of 7. The total
    // is kept in 8 bits, hence the limit.
    if (size < 1 || size > 255 || mFloatsPerParticle + size > 255) {
        qnWriteDbg(str::getFormatted("ERROR: Allocate(%d) would make a particle longer than 255 floats", size));
        return -1;
    }
    const int offset = mFloatsPerParticle;
    mMemberSizes.push_back(uint8_t(size));
    mFloatsPerParticle = uint8_t(offset + size);
    return offset;
}

// Compiled values gather in the scratch stream until they are moved to the end of this stream or
// the per-frame one. Clearing the scratch keeps them from being added twice.
void TLuaParticleSystem::AccumulateInitStream()
{
    mInitStream.insert(mInitStream.end(), mScratchStream.begin(), mScratchStream.end());
    mScratchStream.clear();
}

void TLuaParticleSystem::AccumulateAnimStream()
{
    mAnimStream.insert(mAnimStream.end(), mScratchStream.begin(), mScratchStream.end());
    mScratchStream.clear();
}

void TLuaParticleSystem::RunStream(const std::vector<PInstruction>& stream, float* particle, uint32_t ms)
{
    TParticleState state(particle, mMemberSizes);
    state.mTimeStep = ms;
    mMachine->Run(stream, state);
    if (const char* fault = mMachine->GetFault())
        Stop(fault);
}

void TLuaParticleSystem::ProcessParticles(int ms)
{
    if (mCollection->GetCount() == 0 || mFailed)
        return;
    TParticleState layout(nullptr, mMemberSizes);
    layout.mTimeStep = uint32_t(std::max(ms, 0));
    // The live list in batches, one particle per lane of the machine; each position is taken
    // before its particle runs, so removing it afterwards leaves the walk intact.
    constexpr int kLanes = TParticleMachineState::kMaxLanes;
    TParticleCollection::iterator positions[kLanes];
    float* records[kLanes];
    for (auto it = mCollection->begin(); it != mCollection->end();) {
        int count = 0;
        for (; count < kLanes && it != mCollection->end(); ++count) {
            positions[count] = it;
            records[count] = *it++;
        }
        mMachine->Run(mAnimStream, layout, records, count);
        // Stop empties the collection, so the walk has to end here: its iterators belong to the
        // old list.
        if (const char* fault = mMachine->GetFault()) {
            Stop(fault);
            return;
        }
        for (int lane = 0; lane < count; ++lane)
            if (!mMachine->IsAlive(lane))
                mCollection->RemoveParticle(positions[lane]);
    }
}

// With no capacity left CreateParticles returns at once, mFailed makes Update skip the script, and
// mDone tells the owner to let go. NewScript clears mFailed.
void TLuaParticleSystem::Stop(const char* reason)
{
    qnWriteDbg(str::getFormatted("ERROR: the particle effect stops: %s", str(reason)));
    mFailed = true;
    mDone = true;
    mCollection->InitNumParticles(0, mFloatsPerParticle, mParticleBlock.data());
}

} // namespace CV50
