// The native halves of the managed benchmarks: the engine's math and a transform's position timed
// in C++ loops on the data the managed loops use, an internal call that does nothing, the floor
// under every call from managed code, and a second name for an engine call, so that a benchmark
// calls the very function a wrapper ends in without the wrapper.
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Classes/EnginePlatform/TouchInput.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
// The inputs, copied into native memory as C++ code would hold them, and the outputs each
// operation writes, one per input.
struct MathInputs
{
    std::vector<Vector3f> a, b;
    std::vector<Quaternionf> q, r;
    std::vector<Matrix4x4f> m, k;
    std::vector<Vector3f> vectorOut;
    std::vector<float> floatOut;
    std::vector<Quaternionf> rotationOut;
    std::vector<Matrix4x4f> matrixOut;
};
MathInputs g_Inputs;

template <typename T>
void CopyArray(MonoArray* array, std::vector<T>& into)
{
    const int length = array ? ScriptingArrayLength(array) : 0;
    into.resize(size_t(length));
    if (length)
        std::memcpy(into.data(), ScriptingArrayElements<T>(array), sizeof(T) * size_t(length));
}

bool SetMathBenchmarkInputs(MonoArray* a, MonoArray* b, MonoArray* q, MonoArray* r, MonoArray* m, MonoArray* k)
{
    CopyArray(a, g_Inputs.a);
    CopyArray(b, g_Inputs.b);
    CopyArray(q, g_Inputs.q);
    CopyArray(r, g_Inputs.r);
    CopyArray(m, g_Inputs.m);
    CopyArray(k, g_Inputs.k);
    const size_t n = g_Inputs.a.size();
    if (n == 0 || g_Inputs.b.size() != n || g_Inputs.q.size() != n || g_Inputs.r.size() != n ||
        g_Inputs.m.size() != n || g_Inputs.k.size() != n)
        return false;
    g_Inputs.vectorOut.assign(n, Vector3f(0, 0, 0));
    g_Inputs.floatOut.assign(n, 0.0f);
    g_Inputs.rotationOut.assign(n, Quaternionf(0, 0, 0, 0));
    g_Inputs.matrixOut.assign(n, Matrix4x4f());
    return true;
}

// Keeps the compiler from dropping or merging passes whose results nobody reads.
inline void Clobber(const void* data)
{
    asm volatile("" : : "g"(data) : "memory");
}

// The managed benchmark's operation codes.
enum MathOperation
{
    kAdd,
    kScale,
    kDot,
    kCross,
    kNormalize,
    kQuaternionProduct,
    kRotateVector,
    kMatrixProduct,
    kMultiplyPoint3x4,
};

template <typename Body>
void Passes(int passes, const void* out, Body body)
{
    const size_t n = g_Inputs.a.size();
    for (int pass = 0; pass < passes; ++pass)
    {
        for (size_t i = 0; i < n; ++i)
            body(i);
        Clobber(out);
    }
}

// The sum of what the last pass wrote, for the managed side to compare with its own.
double OutputSum(int operation)
{
    double sum = 0;
    auto add = [&sum](const float* values, size_t count) {
        for (size_t i = 0; i < count; ++i)
            sum += values[i];
    };
    const size_t n = g_Inputs.a.size();
    switch (operation)
    {
    case kDot: add(g_Inputs.floatOut.data(), n); break;
    case kQuaternionProduct: add(&g_Inputs.rotationOut[0].x, 4 * n); break;
    case kMatrixProduct: add(g_Inputs.matrixOut[0].m_Data, 16 * n); break;
    default: add(&g_Inputs.vectorOut[0].x, 3 * n); break;
    }
    return sum;
}

// Seconds for passes over the inputs; sum receives OutputSum. A negative answer: no inputs, or
// an unknown operation.
double TimeNativeMath(int operation, int passes, double* sum)
{
    *sum = 0;
    if (g_Inputs.a.empty())
        return -1;
    MathInputs& in = g_Inputs;
    const auto start = std::chrono::steady_clock::now();
    switch (operation)
    {
    case kAdd: Passes(passes, in.vectorOut.data(), [&](size_t i) { in.vectorOut[i] = in.a[i] + in.b[i]; }); break;
    case kScale: Passes(passes, in.vectorOut.data(), [&](size_t i) { in.vectorOut[i] = in.a[i] * in.b[i].x; }); break;
    case kDot: Passes(passes, in.floatOut.data(), [&](size_t i) { in.floatOut[i] = Dot(in.a[i], in.b[i]); }); break;
    case kCross: Passes(passes, in.vectorOut.data(), [&](size_t i) { in.vectorOut[i] = Cross(in.a[i], in.b[i]); }); break;
    case kNormalize: Passes(passes, in.vectorOut.data(), [&](size_t i) { in.vectorOut[i] = Normalize(in.a[i]); }); break;
    case kQuaternionProduct:
        Passes(passes, in.rotationOut.data(), [&](size_t i) { in.rotationOut[i] = in.q[i] * in.r[i]; });
        break;
    case kRotateVector:
        Passes(passes, in.vectorOut.data(), [&](size_t i) { in.vectorOut[i] = RotateVectorByQuat(in.q[i], in.a[i]); });
        break;
    case kMatrixProduct:
        Passes(passes, in.matrixOut.data(), [&](size_t i) { MultiplyMatrices4x4(&in.m[i], &in.k[i], &in.matrixOut[i]); });
        break;
    case kMultiplyPoint3x4:
        Passes(passes, in.vectorOut.data(), [&](size_t i) { in.vectorOut[i] = in.m[i].MultiplyPoint3(in.a[i]); });
        break;
    default: return -1;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    *sum = OutputSum(operation);
    return elapsed.count();
}

// Seconds for count reads (or writes, of the position it has) of a transform's world position
// through Transform itself; negative when the object is no transform.
double TimeTransformPosition(MonoObject* transform, int count, bool write)
{
    Transform* native = ScriptingObjectToObject<Transform>(transform);
    if (!native)
        return -1;
    const Vector3f position = native->GetPosition();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
    {
        if (write)
            native->SetPosition(position);
        else
        {
            Vector3f read = native->GetPosition();
            Clobber(&read);
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

double TimeTransformGetPosition(MonoObject* transform, int count)
{
    return TimeTransformPosition(transform, count, false);
}

double TimeTransformSetPosition(MonoObject* transform, int count)
{
    return TimeTransformPosition(transform, count, true);
}

// The shape of a transform's position getter, doing nothing.
void EmptyCall(MonoObject*, Vector3f*) {}

// The shape of the touch getter, doing nothing.
TouchRecord EmptyTouchCall(int)
{
    return TouchRecord();
}

// Registers the function behind a registered engine call ("CorvaEngine.Camera::INTERNAL_CALL_...")
// under a second name as well; true when the engine method exists and has a function. The alias
// binds when its method is first called, so this runs before the method that calls it is.
MonoBoolean AliasInternalCall(MonoString* engineCall, MonoString* alias)
{
    if (!engineCall || !alias)
        return 0;
    char* engineText = mono_string_to_utf8(engineCall);
    char* aliasText = mono_string_to_utf8(alias);
    const std::string name(engineText), aliasName(aliasText);
    mono_free(engineText);
    mono_free(aliasText);
    const size_t colons = name.find("::");
    const size_t dot = name.rfind('.', colons);
    if (colons == std::string::npos || dot == std::string::npos)
        return 0;
    MonoClass* klass = mono_class_from_name(GetMonoManager()->GetEngineImage(), name.substr(0, dot).c_str(),
                                            name.substr(dot + 1, colons - dot - 1).c_str());
    MonoMethod* method = klass ? mono_class_get_method_from_name(klass, name.substr(colons + 2).c_str(), -1) : nullptr;
    const void* function = method ? mono_lookup_internal_call(method) : nullptr;
    if (!function)
        return 0;
    mono_add_internal_call(aliasName.c_str(), function);
    return 1;
}

const InternalCallEntry kNativeBenchmarkCalls[] = {
    {"CorvaTests.Native::SetMathBenchmarkInputs", (const void*)&SetMathBenchmarkInputs},
    {"CorvaTests.Native::TimeNativeMath", (const void*)&TimeNativeMath},
    {"CorvaTests.Native::TimeTransformGetPosition", (const void*)&TimeTransformGetPosition},
    {"CorvaTests.Native::TimeTransformSetPosition", (const void*)&TimeTransformSetPosition},
    {"CorvaTests.Native::EmptyCall", (const void*)&EmptyCall},
    {"CorvaTests.Native::EmptyTouchCall", (const void*)&EmptyTouchCall},
    {"CorvaTests.Native::AliasInternalCall", (const void*)&AliasInternalCall},
};
} // namespace

void AddNativeBenchmarkCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeBenchmarkCalls));
}
