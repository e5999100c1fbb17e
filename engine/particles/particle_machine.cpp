// The particle machine's storage, run loop and default failure handler.
#include "particles/particle_machine.h"

#include "core/debug.h"
#include "core/str.h"
#include "particles/particle_function.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace CV50 {

bool TParamSet::ResetPartial(int index, const uint8_t* sizes, int n)
{
    if (index < 0 || n < 0 || index + n > kMaxEntries)
        return false;
    int32_t end = mOffsets[index];
    for (int i = 0; i < n; ++i)
        end += sizes[i];
    if (end > mCapacity)
        return false;
    mCount = index + n;
    if (sizes != mSizes + index)
        std::memcpy(mSizes + index, sizes, size_t(n));
    for (int i = 0; i < n; ++i)
        mOffsets[index + 1 + i] = mOffsets[index + i] + sizes[i];
    return true;
}

TParticleState::TParticleState(float* values, const std::vector<uint8_t>& memberSizes)
    : mMembers(values, const_cast<uint8_t*>(memberSizes.data()), 255)
{
    // The layout comes from the system's list itself, so nothing is copied.
    mMembers.ResetPartial(0, memberSizes.data(), int(memberSizes.size()));
    std::fill(std::begin(mMemberAt), std::end(mMemberAt), int16_t(-1));
    for (int i = 0; i < mMembers.GetCount(); ++i)
        if (mMembers.GetSize(i) > 0)
            mMemberAt[mMembers.GetOffset(i)] = mMembers.GetSize(i);
}

TParticleMachineState::TParticleMachineState(const TLuaParticleSystem* system)
    : mSystem(system), mStack(mStackValues, mStackSizes, kStackFloats)
{
}

void TParticleMachineState::Run(const std::vector<PInstruction>& stream, TParticleState& particle)
{
    mBase = mTop = mOperandCount = 0;
    mFault = nullptr;
    for (const PInstruction& instruction : stream) {
        if (instruction.mOperandCount > mTop) {
            Fault("an instruction found fewer values on the stack than it takes");
            return;
        }
        mBase = mTop - instruction.mOperandCount;
        mOperandCount = instruction.mOperandCount;
        if (!instruction.mFunction->Process(particle, *this))
            return;
        mTop = mBase;
    }
}

void TFailure::Failure(const char* message, int line, const char* file)
{
    qnWriteDbg(str::getFormatted("%s(%d): %s", file, line, message));
}

void TFailure::Status(const char* message)
{
    qnWriteDbg(str(message));
}

} // namespace CV50
