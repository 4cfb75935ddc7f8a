#include "Runtime/Physics/ScriptingRaycastHit.h"

#include <cstring>

#include <mono/metadata/object.h>

// A null reference records nothing for the collector: a plain store.
void ClearScriptingRaycastHitCollider(ScriptingRaycastHit* target)
{
    target->collider = nullptr;
}

void WriteScriptingRaycastHit(ScriptingRaycastHit* target, const RaycastHit& hit, MonoObject* collider)
{
    std::memcpy(target, &hit, offsetof(RaycastHit, collider));
    mono_gc_wbarrier_generic_store(&target->collider, collider);
}
