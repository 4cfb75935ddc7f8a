#pragma once
// Managed one-dimensional arrays, read through the runtime (never fixed header offsets).
// Stores of managed references go through the collector's write barrier.

#include <cstddef>

#include "Runtime/Mono/ScriptingTypes.h"

int ScriptingArrayLength(MonoArray* array);
int ScriptingArrayLengthNoCheck(MonoArray* array);
void* ScriptingArrayElementPtr(MonoArray* array, int index, size_t elementSize);
template <class T>
T* ScriptingArrayElements(MonoArray* array)
{
    return static_cast<T*>(ScriptingArrayElementPtr(array, 0, sizeof(T)));
}
// Pointer-sized elements (native pointers stored in an IntPtr array).
void* ScriptingArrayGetPtr(MonoArray* array, int index);
void ScriptingArraySetPtr(MonoArray* array, int index, void* value);
// Object-reference elements.
MonoObject* ScriptingArrayGetObject(MonoArray* array, int index);
void ScriptingArraySetObject(MonoArray* array, int index, MonoObject* value);
MonoArray* ScriptingArrayNew(MonoClass* elementClass, int count);
