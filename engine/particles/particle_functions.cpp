// The particle functions' arithmetic. Checks come first: a failed requirement ends the stream
// for this particle quietly, a value beyond the machine's limits is a fault that stops the
// system, and results are written into their stack entry or built in four-float locals.
#include "particles/particle_functions.h"

#include "core/color.h"
#include "core/random.h"
#include "core/str.h"
#include "particles/lua_particle_system.h"
#include "particles/particle_machine.h"

#include <algorithm>
#include <cmath>

namespace CV50 {

const char* const kParticleSourceFile = "qnlib/src/core/luaparticlesystem";

TParticleFunction* TParticleFunctionDynamicCreate()
{
    return nullptr;
}

TClassId TParticleFunction::ClassId()
{
    return reinterpret_cast<TClassId>(&TParticleFunctionDynamicCreate);
}

namespace {

constexpr int kMaxComponents = 4;

int FirstSize(int count, const uint8_t* sizes)
{
    return count > 0 ? sizes[0] : 0;
}

// A key counts from 1; below 0 (and NaN) it clamps to 0.
unsigned KeyOf(float value)
{
    return value > 0 ? unsigned(value) : 0u;
}

// The arithmetic works on values of one to four components.
bool FitsResult(TParticleMachineState& machine, int n)
{
    return n <= kMaxComponents || machine.Fault("a value of more than four components met an arithmetic function");
}

// A uniform number in [0, 1) from 32 random bits.
double UnitRandom()
{
    return double(TLuaParticleSystem::GetRandom().Rand32()) * 2.3283063671497593e-10;
}

template <class Op>
bool Componentwise(TParticleMachineState& machine, Op op)
{
    if (machine.GetOperandCount() != 2)
        return false;
    const int n = machine.OperandSize(0);
    if (!FitsResult(machine, n))
        return false;
    if (machine.OperandSize(1) < n)
        return machine.Fault("the second operand is shorter than the first");
    const float* a = machine.Operand(0);
    const float* b = machine.Operand(1);
    float* out = machine.PushSlot(n);
    if (!out)
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = op(a[i], b[i]);
    return true;
}

template <class Op>
bool Scaled(TParticleMachineState& machine, Op op)
{
    if (machine.GetOperandCount() != 2 || machine.OperandSize(1) != 1)
        return false;
    const int n = machine.OperandSize(0);
    if (!FitsResult(machine, n))
        return false;
    const float* a = machine.Operand(0);
    const float s = machine.Operand(1)[0];
    float* out = machine.PushSlot(n);
    if (!out)
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = op(a[i], s);
    return true;
}

template <class Op>
bool Compare(TParticleMachineState& machine, Op op)
{
    if (machine.GetOperandCount() != 2 || machine.OperandSize(0) != 1 || machine.OperandSize(1) != 1)
        return false;
    const float result = op(machine.Operand(0)[0], machine.Operand(1)[0]) ? 1.0f : 0.0f;
    return machine.Push(&result, 1);
}

} // namespace

// ---- assign ----

int FAssign::GetReturnSize(int, const uint8_t*) const
{
    return 0;
}

bool FAssign::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 3 || machine.OperandSize(1) < 1)
        return false;
    const float offsetValue = machine.Operand(1)[0];
    if (!(offsetValue >= 0))
        return false;
    const int offset = int(offsetValue);
    const int n = machine.OperandSize(0);
    // The member's own size bounds the write, so a longer value never reaches its neighbours.
    const int memberSize = particle.MemberSizeAt(offset);
    if (memberSize < 0 || n > memberSize)
        return machine.Fault("a value is longer than the member it is assigned to");
    std::copy_n(machine.Operand(0), n, particle.mMembers.GetValues() + offset);
    return true;
}

// ---- time ----

int FTimeScale::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FTimeScale::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 1)
        return false;
    const int n = machine.OperandSize(0);
    if (!FitsResult(machine, n))
        return false;
    const float t = float(particle.mTimeStep);
    const float* v = machine.Operand(0);
    float* out = machine.PushSlot(n);
    if (!out)
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = v[i] * t / 1000.0f;
    return true;
}

int FExpire::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FExpire::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 1 || machine.OperandSize(0) != 1)
        return false;
    float result = 0.0f;
    if (machine.Operand(0)[0] != 0.0f) {
        particle.mAlive = false;
        result = 1.0f;
    }
    return machine.Push(&result, 1);
}

int FAge::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FAge::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 0)
        return false;
    const float t = float(particle.mTimeStep);
    return machine.Push(&t, 1);
}

// ---- vectors and arithmetic ----

int FVec::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FVec::Process(TParticleState&, TParticleMachineState& machine)
{
    const int count = machine.GetOperandCount();
    if (count < 1 || count > kMaxComponents)
        return false;
    // One float per operand, read back to back from the first operand's start.
    if (machine.OperandFloats() < count)
        return machine.Fault("fVec found fewer floats than operands");
    float out[kMaxComponents];
    std::copy_n(machine.FirstOperand(), count, out);
    return machine.Push(out, count);
}

int FAdd::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FAdd::Process(TParticleState&, TParticleMachineState& machine)
{
    return Componentwise(machine, [](float a, float b) { return a + b; });
}

int FSub::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FSub::Process(TParticleState&, TParticleMachineState& machine)
{
    return Componentwise(machine, [](float a, float b) { return a - b; });
}

int FMul::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FMul::Process(TParticleState&, TParticleMachineState& machine)
{
    return Scaled(machine, [](float a, float s) { return a * s; });
}

int FDiv::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FDiv::Process(TParticleState&, TParticleMachineState& machine)
{
    return Scaled(machine, [](float a, float s) { return a / s; });
}

int FUnm::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FUnm::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 1)
        return false;
    const int n = machine.OperandSize(0);
    if (!FitsResult(machine, n))
        return false;
    float out[kMaxComponents];
    for (int i = 0; i < n; ++i)
        out[i] = -machine.Operand(0)[i];
    return machine.Push(out, n);
}

int FLt::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FLt::Process(TParticleState&, TParticleMachineState& machine)
{
    return Compare(machine, [](float a, float b) { return a < b; });
}

int FLe::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FLe::Process(TParticleState&, TParticleMachineState& machine)
{
    return Compare(machine, [](float a, float b) { return a <= b; });
}

// ---- colour and distance ----

int FHSL::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FHSL::Process(TParticleState&, TParticleMachineState& machine)
{
    TFailure* failure = TLuaParticleSystem::mFailureHandler;
    if (machine.GetOperandCount() != 1) {
        failure->Failure(
            str::getFormatted("fHsl: Wrong number of parameters. Expecting 1, found %d", machine.GetOperandCount())
                .get_utf8(),
            __LINE__, kParticleSourceFile);
        return false;
    }
    if (machine.OperandSize(0) != 4) {
        failure->Failure("fHsl: Parameter not a Color() value", __LINE__, kParticleSourceFile);
        return false;
    }
    const float* c = machine.Operand(0);
    const TColor color = TColor::FromHSL(c[0], c[1], c[2], c[3]);
    const float out[4] = {color.r, color.g, color.b, color.a};
    return machine.Push(out, 4);
}

int FDistance::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FDistance::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 2)
        return false;
    const int n = machine.OperandSize(0);
    if (machine.OperandSize(1) < n)
        return machine.Fault("the second operand is shorter than the first");
    const float* a = machine.Operand(0);
    const float* b = machine.Operand(1);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    const float result = float(std::sqrt(sum));
    return machine.Push(&result, 1);
}

// ---- cycles ----

template <class Self, bool Closed>
bool TCycle<Self, Closed>::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 3)
        return false;
    const int n = machine.OperandSize(0);
    if (n < 1 || machine.OperandSize(1) != n || machine.OperandSize(2) < 1)
        return false;
    const float a = machine.Operand(0)[0];
    const float b = machine.Operand(1)[0];
    const float steps = machine.Operand(2)[0];
    const float result = a + (b - a) * float(mCounter) / (Closed ? steps - 1.0f : steps);
    ++mCounter;
    if (float(mCounter) >= steps)
        mCounter = 0;
    return machine.Push(&result, 1);
}

template class TCycle<FOpenCycle, false>;
template class TCycle<FClosedCycle, true>;

int FAlpha::GetReturnSize(int, const uint8_t*) const
{
    return 4;
}

bool FAlpha::Process(TParticleState&, TParticleMachineState& machine)
{
    const int n = machine.GetOperandCount() > 0 ? machine.OperandSize(0) : 0;
    // The alpha is the float right after the colour: the second operand's first.
    if (n < 3 || machine.OperandFloats() <= n)
        return false;
    const float* c = machine.FirstOperand();
    const float out[4] = {c[0], c[1], c[2], c[n]};
    return machine.Push(out, 4);
}

// ---- indexing ----

int FVIndex::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FVIndex::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 2 || machine.OperandSize(1) < 1)
        return false;
    const unsigned k = KeyOf(machine.Operand(1)[0]);
    if (k < 1 || k - 1 >= machine.OperandSize(0))
        return false;
    const float value = machine.Operand(0)[k - 1];
    return machine.Push(&value, 1);
}

int FIndex::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FIndex::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 2 || machine.OperandSize(0) != 1 || machine.OperandSize(1) != 1)
        return false;
    const float offset = machine.Operand(0)[0];
    const unsigned k = KeyOf(machine.Operand(1)[0]);
    TFailure* failure = TLuaParticleSystem::mFailureHandler;
    if (offset >= 0) {
        const unsigned index = unsigned(uint8_t(int(offset))) + k - 1;
        if (k < 1 || index >= unsigned(particle.GetRecordLength())) {
            failure->Failure(str::getFormatted("Out of range parameter index [%d]", int(k)).get_utf8(), __LINE__,
                             kParticleSourceFile);
            return false;
        }
        const float value = particle.mMembers.GetValues()[index];
        return machine.Push(&value, 1);
    }
    TParticleFunction* source = machine.GetSystem()->GetDataSource(-int(offset));
    if (!source)
        return machine.Fault("a data source that is not registered was indexed");
    if (k < 1 || int(k) - 1 >= source->GetReturnSize(0, nullptr)) {
        failure->Failure(str::getFormatted("Out of range parameter index [%d] when indexing %s", int(k),
                                           source->GetName())
                             .get_utf8(),
                         __LINE__, kParticleSourceFile);
        return false;
    }
    const int base = machine.GetBase();
    machine.SetTop(base);
    machine.SetOperandCount(0);
    float value = 0.0f;
    if (source->Process(particle, machine)) {
        machine.SetBase(base);
        if (machine.GetFault())
            return false;
        if (int(k) - 1 < machine.OperandSize(0))
            value = machine.Operand(0)[k - 1];
    } else if (machine.GetFault()) {
        return false;
    }
    machine.SetBase(base);
    return machine.Push(&value, 1);
}

int FNewIndex::GetReturnSize(int, const uint8_t*) const
{
    return 1;
}

bool FNewIndex::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 3 || machine.OperandSize(0) != 1 || machine.OperandSize(1) != 1 ||
        machine.OperandSize(2) != 1)
        return false;
    const float offsetValue = machine.Operand(0)[0];
    if (!(offsetValue >= 0))
        return false;
    const int offset = uint8_t(int(offsetValue));
    const unsigned k = KeyOf(machine.Operand(1)[0]);
    const int memberSize = particle.MemberSizeAt(offset);
    if (memberSize < 0 || k < 1 || int(k) > memberSize)
        return machine.Fault("a key lies beyond the member it writes into");
    const float x = machine.Operand(2)[0];
    particle.mMembers.GetValues()[offset + k - 1] = x;
    return machine.Push(&x, 1);
}

// ---- random ranges and picks ----

int FRange::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FRange::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 2 || machine.OperandSize(0) != machine.OperandSize(1))
        return false;
    const int n = machine.OperandSize(0);
    if (!FitsResult(machine, n))
        return false;
    const float* a = machine.Operand(0);
    const float* b = machine.Operand(1);
    float out[kMaxComponents];
    for (int i = 0; i < n; ++i)
        out[i] = float(double(a[i]) + UnitRandom() * double(b[i] - a[i]));
    return machine.Push(out, n);
}

int FPick::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FPick::Process(TParticleState&, TParticleMachineState& machine)
{
    const int m = machine.GetOperandCount();
    if (m < 1)
        return false;
    const int index = std::min(m - 1, int(m * TLuaParticleSystem::GetRandom().RandDouble()));
    return machine.Push(machine.Operand(index), machine.OperandSize(index));
}

int FSelect::GetReturnSize(int count, const uint8_t* sizes) const
{
    return FirstSize(count, sizes);
}

bool FSelect::Process(TParticleState&, TParticleMachineState& machine)
{
    const int count = machine.GetOperandCount();
    if (count < 1 || machine.OperandSize(0) < 1)
        return false;
    const float selector = machine.Operand(0)[0];
    // The choice is 0-based over the operands after the selector.
    if (!(selector >= 0) || selector >= float(count - 1))
        return machine.Fault("fSelect chose past its operands");
    const int chosen = int(selector) + 1;
    return machine.Push(machine.Operand(chosen), machine.OperandSize(chosen));
}

// ---- fades ----

int FFade::GetReturnSize(int count, const uint8_t* sizes) const
{
    return count > 1 ? sizes[1] : 0;
}

bool FFade::Process(TParticleState&, TParticleMachineState& machine)
{
    const int count = machine.GetOperandCount();
    if (count < 2 || machine.OperandSize(0) < 1)
        return false;
    const int m = machine.OperandSize(1);
    // Values at odd positions share the first value's size, durations have one float.
    for (int i = 1; i < count; ++i)
        if ((i % 2 == 1 && machine.OperandSize(i) != m) || (i % 2 == 0 && machine.OperandSize(i) < 1))
            return machine.Fault("fFade's values differ in size");
    float x = std::max(0.0f, machine.Operand(0)[0]);
    int i = 1;
    float d = 0;
    while (i + 1 < count) {
        d = machine.Operand(i + 1)[0];
        if (d > x)
            break;
        x -= d;
        i += 2;
    }
    if (i < count - 2) {
        if (!FitsResult(machine, m))
            return false;
        const float* from = machine.Operand(i);
        const float* to = machine.Operand(i + 2);
        float out[kMaxComponents];
        for (int c = 0; c < m; ++c)
            out[c] = from[c] + (to[c] - from[c]) * x / d;
        return machine.Push(out, m);
    }
    return machine.Push(machine.Operand(i), m);
}

// ---- debug output ----

int FDebug::GetReturnSize(int, const uint8_t*) const
{
    return 0;
}

bool FDebug::Process(TParticleState&, TParticleMachineState& machine)
{
    str text;
    for (int i = 0; i < machine.GetOperandCount(); ++i) {
        text += "(";
        for (int c = 0; c < machine.OperandSize(i); ++c) {
            if (c > 0)
                text += ",";
            text += str::getFormatted("%f", double(machine.Operand(i)[c]));
        }
        text += ") ";
    }
    TLuaParticleSystem::mFailureHandler->Status(str::getFormatted("Particle Values: %s", text).get_utf8());
    return true;
}

// ---- 2D helpers ----

int F2dRadius::GetReturnSize(int, const uint8_t*) const
{
    return 2;
}

bool F2dRadius::Process(TParticleState&, TParticleMachineState& machine)
{
    const int count = machine.GetOperandCount();
    if (count < 1 || count > 2 || machine.OperandSize(0) != 1 || (count == 2 && machine.OperandSize(1) != 2))
        return false;
    const float r = machine.Operand(0)[0];
    const float theta = 2.0f * float(UnitRandom()) * 3.1415927f;
    const float out[2] = {std::cos(theta) * r, std::sin(theta) * r};
    return machine.Push(out, 2);
}

int F2dRotation::GetReturnSize(int, const uint8_t*) const
{
    return 2;
}

bool F2dRotation::Process(TParticleState&, TParticleMachineState& machine)
{
    if (machine.GetOperandCount() != 1 || machine.OperandSize(0) != 1)
        return false;
    const float a = machine.Operand(0)[0];
    const float out[2] = {std::cos(a), std::sin(a)};
    return machine.Push(out, 2);
}

// ---- the compiler's instructions ----

FPush::FPush(const float* values, int count) : mCount(std::clamp(count, 1, 4))
{
    std::copy_n(values, mCount, mValues);
}

bool FPush::Process(TParticleState&, TParticleMachineState& machine)
{
    return machine.Push(mValues, mCount);
}

bool FGetParticleParam::Process(TParticleState& particle, TParticleMachineState& machine)
{
    if (mOffset >= 0) {
        const int offset = uint8_t(mOffset);
        if (offset + mSize > particle.GetRecordLength())
            return machine.Fault("a member lies beyond the particle record");
        return machine.Push(particle.mMembers.GetValues() + offset, mSize);
    }
    TParticleFunction* source = machine.GetSystem()->GetDataSource(-mOffset);
    if (!source)
        return machine.Fault("a data source that is not registered was read");
    return source->Process(particle, machine);
}

} // namespace CV50
