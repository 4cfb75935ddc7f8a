// CorvaEngine.Matrix4x4: the full inverse and translation-rotation-scale matrices.
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
// A singular matrix comes back as sixteen zeros (the inversion clears its output).
void Matrix4x4_CUSTOM_INTERNAL_CALL_Inverse(const Matrix4x4f* matrix, Matrix4x4f* result)
{
    // Working from a copy keeps the input intact during the inversion even if matrix and result
    // point to the same storage.
    float copy[16];
    std::memcpy(copy, matrix->m_Data, sizeof copy);
    InvertMatrix4x4Full(copy, result->m_Data);
}

// The three inputs arrive by pointer and the matrix is written straight into the caller's storage,
// so nothing is allocated or returned.
void Matrix4x4_CUSTOM_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale,
                                        Matrix4x4f* result)
{
    result->SetTRS(*position, *rotation, *scale);
}

// Both names carry the INTERNAL_CALL_ prefix, and both functions take their structs by pointer,
// not by value.
const InternalCallEntry kMatrix4x4Calls[] = {
    {"CorvaEngine.Matrix4x4::INTERNAL_CALL_Inverse", (const void*)&Matrix4x4_CUSTOM_INTERNAL_CALL_Inverse},
    {"CorvaEngine.Matrix4x4::INTERNAL_CALL_TRS", (const void*)&Matrix4x4_CUSTOM_INTERNAL_CALL_TRS},
};
} // namespace

void AddMatrix4x4Bindings()
{
    AddInternalCallTable(MakeInternalCallTable(kMatrix4x4Calls));
}
