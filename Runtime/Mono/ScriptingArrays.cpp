/*
 * Reads, writes and creates managed arrays through the Mono runtime, with ScriptingArrayElementPtr
 * as the shared way to an element's address.
 */
#include "Runtime/Mono/ScriptingArrays.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

int ScriptingArrayLength(MonoArray* array)
{
    return array ? (int)mono_array_length(array) : 0;
}

int ScriptingArrayLengthNoCheck(MonoArray* array)
{
    return (int)mono_array_length(array);
}

// Index and element size are taken as given: index 3 with size 8 lies 24 bytes after the first
// element. The caller keeps the index within the length.
void* ScriptingArrayElementPtr(MonoArray* array, int index, size_t elementSize)
{
    return mono_array_addr_with_size(array, (int)elementSize, (uintptr_t)index);
}

void* ScriptingArrayGetPtr(MonoArray* array, int index)
{
    return *(void**)ScriptingArrayElementPtr(array, index, sizeof(void*));
}

void ScriptingArraySetPtr(MonoArray* array, int index, void* value)
{
    *(void**)ScriptingArrayElementPtr(array, index, sizeof(void*)) = value;
}

MonoObject* ScriptingArrayGetObject(MonoArray* array, int index)
{
    return *(MonoObject**)ScriptingArrayElementPtr(array, index, sizeof(MonoObject*));
}

void ScriptingArraySetObject(MonoArray* array, int index, MonoObject* value)
{
    mono_gc_wbarrier_set_arrayref(array, ScriptingArrayElementPtr(array, index, sizeof(MonoObject*)), value);
}

// The array belongs to the current domain, and a negative count gives an empty array.
MonoArray* ScriptingArrayNew(MonoClass* elementClass, int count)
{
    return mono_array_new(mono_domain_get(), elementClass, (uintptr_t)(count < 0 ? 0 : count));
}
