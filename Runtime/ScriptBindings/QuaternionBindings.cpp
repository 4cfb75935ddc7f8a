// CorvaEngine.Quaternion: rotations built from angles, directions and other rotations.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
void Quaternion_CUSTOM_INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis, Quaternionf* result)
{
    const float length = std::sqrt(axis->x * axis->x + axis->y * axis->y + axis->z * axis->z);
    // An axis this short has no usable direction, and a zero length would divide by zero below.
    if (length <= 0.000001f)
    {
        *result = Quaternionf::identity();
        return;
    }
    // Half the angle in radians, in the order scripts have always had it rounded.
    const float half = ((angle / 360.0f) * 2.0f) * 3.1415927f * 0.5f;
    // Dividing by the length here normalises the axis, so scripts can pass one of any larger
    // length. For 180 degrees about (0, 2, 0), the sine is 1, s is 0.5 and the result is about (0,
    // 1, 0, 0).
    const float s = std::sin(half) / length;
    *result = Quaternionf(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

void Quaternion_CUSTOM_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to, Quaternionf* result)
{
    *result = FromToRotation(*from, *to);
}

// The rotation turning the forward axis onto a direction, for directions parallel to up.
Quaternionf ForwardOnto(const Vector3f& direction)
{
    Matrix3x3f m;
    // The direction must already be of unit length; the one caller divides by the length first.
    m.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), direction);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

// Tries forward and up together first. When that is refused, forward alone decides the rotation,
// and a forward of almost no length logs a message instead of raising an exception, so the script
// carries on with a result.
void Quaternion_CUSTOM_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* up, Quaternionf* result)
{
    Quaternionf q = Quaternionf::identity();
    if (!LookRotationToQuaternion(*forward, *up, &q))
    {
        const float length = std::sqrt(forward->x * forward->x + forward->y * forward->y + forward->z * forward->z);
        // Up plays no part in this branch, so the roll is whatever the turn from +Z gives. A
        // forward of (0, 5, 0) is passed on as (0, 1, 0).
        if (length > 0.00001f)
            q = ForwardOnto(Vector3f(forward->x / length, forward->y / length, forward->z / length));
        else
            LogString("Look rotation viewing vector is zero");
    }
    *result = q;
}

void Quaternion_CUSTOM_INTERNAL_CALL_Slerp(const Quaternionf* from, const Quaternionf* to, float t, Quaternionf* result)
{
    // Limits t to 0 to 1: -0.5 becomes 0, 1.5 becomes 1 and 0.25 stays. A NaN fails both
    // comparisons and becomes 1.
    const float clamped = t < 0.0f ? 0.0f : (t < 1.0f ? t : 1.0f);
    *result = Slerp(*from, *to, clamped);
}

// Unlike the clamped call, t goes through as given, so 1.5 reaches Slerp as 1.5.
void Quaternion_CUSTOM_INTERNAL_CALL_UnclampedSlerp(const Quaternionf* from, const Quaternionf* to, float t,
                                                     Quaternionf* result)
{
    *result = Slerp(*from, *to, t);
}

// Flipping the sign bits keeps zeros and NaNs bit-exact as scripts see them.
float FlipSign(float value)
{
    uint32_t bits;
    // Copying the bytes is the defined way to see a float's bits; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    // Only the top bit changes: 1.0 goes from 0x3F800000 to 0xBF800000, and 0.0 becomes -0.0.
    bits ^= 0x80000000u;
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

// Negating x, y and z gives the conjugate, which equals the inverse for a unit quaternion only.
// Nothing is divided by the squared length, so an input of another length keeps that length.
void Quaternion_CUSTOM_INTERNAL_CALL_Inverse(const Quaternionf* rotation, Quaternionf* result)
{
    *result = Quaternionf(FlipSign(rotation->x), FlipSign(rotation->y), FlipSign(rotation->z), rotation->w);
}

void Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation, Vector3f* result)
{
    Quaternionf q = *rotation;
    const float length = Magnitude(q);
    // The conversion gets a unit quaternion. One of almost no length, such as all zeros, cannot be
    // normalised and counts as no rotation.
    q = length < 0.00001f ? Quaternionf::identity() : q / length;
    *result = QuaternionToEuler(q);
}

void Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler, Quaternionf* result)
{
    *result = EulerToQuaternion(*euler);
}

// The cast to const void* drops each signature, so the compiler cannot catch a mismatch with the
// managed declaration; change the two together.
const InternalCallEntry kQuaternionCalls[] = {
    {"CorvaEngine.Quaternion::INTERNAL_CALL_AngleAxis", (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_AngleAxis},
    {"CorvaEngine.Quaternion::INTERNAL_CALL_FromToRotation", (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_FromToRotation},
    {"CorvaEngine.Quaternion::INTERNAL_CALL_LookRotation", (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_LookRotation},
    {"CorvaEngine.Quaternion::INTERNAL_CALL_Slerp", (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_Slerp},
    {"CorvaEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp", (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_UnclampedSlerp},
    {"CorvaEngine.Quaternion::INTERNAL_CALL_Inverse", (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_Inverse},
    {"CorvaEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad},
    {"CorvaEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad},
};
} // namespace

void AddQuaternionBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kQuaternionCalls));
}
