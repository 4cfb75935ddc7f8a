#include "Runtime/Physics/RaycastHitScripting.h"

#include <cstring>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/Collider.h"

namespace
{
RaycastHitFillProbe g_Probe = nullptr;
constexpr size_t kValueBytes = offsetof(RaycastHit, collider);
} // namespace

void SetRaycastHitFillProbe(RaycastHitFillProbe probe)
{
    g_Probe = probe;
}

MonoArray* RaycastHitsToScriptingArray(const std::vector<RaycastHit>& hits)
{
    ScriptingManager* manager = GetScriptingManager();
    MonoClass* klass = manager ? manager->GetCommonClasses().raycastHit : nullptr;
    if (!klass)
        return nullptr;
    // The managed record must be the native one: 48 bytes, the collider reference at 40. Checked
    // once per class: scripts make this call every frame.
    static MonoClass* s_CheckedClass = nullptr;
    if (klass != s_CheckedClass)
    {
        MonoClassField* colliderField = mono_class_get_field_from_name(klass, "m_Collider");
        int32_t alignment = 0;
        if (!colliderField ||
            mono_class_value_size(klass, reinterpret_cast<uint32_t*>(&alignment)) != sizeof(RaycastHit) ||
            int(mono_field_get_offset(colliderField)) - ScriptingObjectHeaderSize() != int(kValueBytes))
        {
            ErrorString("CorvaEngine.RaycastHit does not have the engine's hit layout (48 bytes, collider at 40)");
            return nullptr;
        }
        s_CheckedClass = klass;
    }
    MonoArray* array = ScriptingArrayNew(klass, int(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
    {
        // The element is found again after every call that may allocate: the collector may move
        // young objects, and the array is reached only through the runtime.
        MonoObject* wrapper = hits[i].collider ? ScriptingWrapperFor(hits[i].collider) : nullptr;
        char* element = static_cast<char*>(ScriptingArrayElementPtr(array, int(i), sizeof(RaycastHit)));
        std::memcpy(element, &hits[i], kValueBytes);
        // A managed reference, stored through the collector's barrier; never the native pointer.
        mono_gc_wbarrier_generic_store(element + kValueBytes, wrapper);
        if (g_Probe)
            g_Probe(int(i));
    }
    return array;
}
