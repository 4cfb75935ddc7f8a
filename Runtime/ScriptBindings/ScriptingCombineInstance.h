#pragma once
// The managed CombineInstance as native code reads it from a script's array: the mesh by instance
// ID rather than by pointer, so the record is 72 bytes wherever it runs.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/BaseTypes.h"

struct ScriptingCombineInstance
{
    SInt32 meshInstanceID;
    SInt32 subMeshIndex;
    Matrix4x4f transform;
};
static_assert(sizeof(ScriptingCombineInstance) == 72, "CombineInstance is 72 bytes");
