#include "Runtime/Mono/ScriptingObjectWithHandle.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
// The first instance field's offset (object header included), or -1. A base class's fields lie
// before the derived class's, and the runtime lists each class's own fields only, so the bases
// are asked first: the asynchronous-operation handles keep their record in the base's field.
int FirstFieldOffset(MonoClass* klass)
{
    if (MonoClass* parent = mono_class_get_parent(klass))
    {
        const int inherited = FirstFieldOffset(parent);
        if (inherited >= 0)
            return inherited;
    }
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if (mono_field_get_flags(field) & 0x10)  // static fields have no place in the object
            continue;
        return (int)mono_field_get_offset(field);
    }
    return -1;
}

// The record field's offset in the object's class. Every internal call of a handle object asks
// for it, and the walk up the classes costs a runtime call (with its thread-state transition) per
// class and field: the answer for the last class seen is kept per thread (the finaliser thread
// asks too), keyed on the object's vtable, which names its class in the loaded domain, and on the
// Mono manager's reload count.
int RecordOffset(MonoObject* object)
{
    struct LastClass
    {
        unsigned reloadCount = 0;
        MonoVTable* vtable = nullptr;
        int offset = -1;
    };
    static thread_local LastClass last;
    const unsigned reloadCount = GetDomainReloadCount();
    if (last.vtable != object->vtable || last.reloadCount != reloadCount)
    {
        last.offset = FirstFieldOffset(mono_object_get_class(object));
        last.vtable = object->vtable;
        last.reloadCount = reloadCount;
    }
    return last.offset;
}
} // namespace

void* GetHandleObjectRecord(MonoObject* object)
{
    if (!object)
        return nullptr;
    const int offset = RecordOffset(object);
    return offset < 0 ? nullptr : *(void**)((char*)object + offset);
}

void SetHandleObjectRecord(MonoObject* object, void* record)
{
    if (!object)
        return;
    const int offset = RecordOffset(object);
    if (offset >= 0)
        *(void**)((char*)object + offset) = record;
}

MonoObject* ScriptingObjectWithHandle::GetOrCreate(ScriptingObjectWithHandle* record, MonoClass* klass)
{
    if (!record)
        return nullptr;
    if (record->handle)
    {
        if (MonoObject* target = ScriptingGCHandleGetTarget(record->handle))
            return target;
        record->ReleaseHandle();
    }
    if (!klass || FirstFieldOffset(klass) < 0)
    {
        ErrorString("A handle object's managed class has no field for its native record");
        return nullptr;
    }
    MonoObject* companion = ScriptingObjectNew(klass);
    record->handle = ScriptingGCHandleNew(companion);
    SetHandleObjectRecord(companion, record);
    return companion;
}

void ScriptingObjectWithHandle::ReleaseHandle()
{
    ScriptingGCHandleFree(handle);
    handle = 0;
}
