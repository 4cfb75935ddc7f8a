#pragma once
// A native record that is not an engine object but has a managed companion: the record holds a
// collector handle to the companion in its first word, the companion the record's address in
// its first field.

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingObjectWithHandle
{
    unsigned handle = 0;

    // The record's companion, made (without a constructor) when it has none or it is gone.
    static MonoObject* GetOrCreate(ScriptingObjectWithHandle* record, MonoClass* klass);
    void ReleaseHandle();
};

// The native record stored in a handle object's first field; null for a null object.
void* GetHandleObjectRecord(MonoObject* object);
void SetHandleObjectRecord(MonoObject* object, void* record);
