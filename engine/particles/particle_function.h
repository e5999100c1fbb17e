// TParticleFunction: the base of every particle function, the operation behind one compiled
// instruction. It reports its result size to the compiler and runs on the machine stack.
// Game code derives data sources from it (objects that push a value of their own).
#pragma once
#include "core/class_id.h"
#include "core/str.h"

#include <cstdint>
#include <memory>

namespace CV50 {

class TParticleMachineState;
struct TParticleState;

class TParticleFunction {
public:
    virtual ~TParticleFunction() = default;

    static TClassId ClassId();
    virtual const char* GetTypeName() const { return "TParticleFunction"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual bool _IsKindOf(TClassId id) const { return IsKindOf(id); }
    template <class T>
    T* GetCast()
    {
        return IsKindOf(T::ClassId()) ? static_cast<T*>(this) : nullptr;
    }

    // A hook for per-frame preparation; the system never calls it.
    virtual void InitFrame() {}
    // The size in floats of the result, given the operands' sizes (for the compiler).
    virtual int GetReturnSize(int operandCount, const uint8_t* operandSizes) const = 0;
    // Runs on the operands of the machine state; false ends the stream for this particle.
    virtual bool Process(TParticleState& particle, TParticleMachineState& machine) = 0;
    // True when Process works on every lane of a machine that runs several particles at once
    // (TParticleMachineState); otherwise the machine calls it for one particle at a time.
    virtual bool RunsOnLanes() const { return false; }

    const str& GetName() const { return mName; }
    void SetName(const str& name) { mName = name; }

private:
    str mName;
};

// The create function stored by name in the function registry.
using TParticleFunctionCreate = TParticleFunction* (*)();
TParticleFunction* TParticleFunctionDynamicCreate();

} // namespace CV50
