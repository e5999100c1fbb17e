// The particle functions: the operators and named functions that compiled particle
// expressions call (assign, arithmetic, time, expiry, vectors, comparisons, colour, distance,
// cycles, indexing, random ranges and picks, fades, debug output, 2D radius and rotation), and
// the compiler's own constant pushes and member reads. Each takes its operands from the
// machine stack and pushes its result in their place.
#pragma once
#include "core/vec.h"
#include "particles/particle_function.h"

namespace CV50 {

// The class identity of a registered function: its id is the address of its create function.
template <class Self>
class TRegisteredFunction : public TParticleFunction {
public:
    static TParticleFunction* DynamicCreate() { return new Self(); }
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&DynamicCreate); }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
    bool RunsOnLanes() const override { return true; }
};

#define CV50_PARTICLE_FUNCTION(Name)                                                   \
    class Name : public TRegisteredFunction<Name> {                                    \
    public:                                                                            \
        const char* GetTypeName() const override { return #Name; }                     \
        int GetReturnSize(int operandCount, const uint8_t* operandSizes) const override; \
        bool Process(TParticleState& particle, TParticleMachineState& machine) override; \
    }

CV50_PARTICLE_FUNCTION(FAssign);
CV50_PARTICLE_FUNCTION(FTimeScale);
CV50_PARTICLE_FUNCTION(FExpire);
CV50_PARTICLE_FUNCTION(FAge);
CV50_PARTICLE_FUNCTION(FVec);
CV50_PARTICLE_FUNCTION(FAdd);
CV50_PARTICLE_FUNCTION(FSub);
CV50_PARTICLE_FUNCTION(FMul);
CV50_PARTICLE_FUNCTION(FDiv);
CV50_PARTICLE_FUNCTION(FUnm);
CV50_PARTICLE_FUNCTION(FLt);
CV50_PARTICLE_FUNCTION(FLe);
CV50_PARTICLE_FUNCTION(FHSL);
CV50_PARTICLE_FUNCTION(FDistance);
CV50_PARTICLE_FUNCTION(FAlpha);
CV50_PARTICLE_FUNCTION(FVIndex);
CV50_PARTICLE_FUNCTION(FNewIndex);
CV50_PARTICLE_FUNCTION(FRange);
CV50_PARTICLE_FUNCTION(FPick);
CV50_PARTICLE_FUNCTION(FSelect);
CV50_PARTICLE_FUNCTION(FFade);
CV50_PARTICLE_FUNCTION(FDebug);
CV50_PARTICLE_FUNCTION(F2dRadius);
CV50_PARTICLE_FUNCTION(F2dRotation);

#undef CV50_PARTICLE_FUNCTION

class FIndex : public TRegisteredFunction<FIndex> {
public:
    const char* GetTypeName() const override { return "FIndex"; }
    int GetReturnSize(int operandCount, const uint8_t* operandSizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;

private:
    // Indexing a data source asks it for its value, one particle at a time.
    bool IndexSource(TParticleState& particle, TParticleMachineState& machine);
};

// The cycles step through `steps` values, one step per call: one instruction is one instance,
// so successive particles see successive steps.
template <class Self, bool Closed>
class TCycle : public TRegisteredFunction<Self> {
public:
    int GetReturnSize(int, const uint8_t*) const override { return 1; }
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;

private:
    uint32_t mCounter = 0;
};

class FOpenCycle : public TCycle<FOpenCycle, false> {
public:
    const char* GetTypeName() const override { return "FOpenCycle"; }
};

class FClosedCycle : public TCycle<FClosedCycle, true> {
public:
    const char* GetTypeName() const override { return "FClosedCycle"; }
};

// A constant of 1 to 4 floats (the compiler's numbers and constant vectors).
class FPush : public TParticleFunction {
public:
    FPush(const float* values, int count);
    int GetReturnSize(int, const uint8_t*) const override { return mCount; }
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
    bool RunsOnLanes() const override { return true; }

private:
    float mValues[4] = {};
    int mCount;
};

// Reads a particle member (offset >= 0) or asks a data source (offset -n is source n).
class FGetParticleParam : public TParticleFunction {
public:
    FGetParticleParam(int offset, int size) : mOffset(offset), mSize(size) {}
    int GetReturnSize(int, const uint8_t*) const override { return mSize; }
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
    // A data source answers one particle at a time.
    bool RunsOnLanes() const override { return mOffset >= 0; }

private:
    int mOffset;
    int mSize;
};

// The file name the functions give the failure handler.
extern const char* const kParticleSourceFile;

} // namespace CV50
