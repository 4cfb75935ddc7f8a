// CorvaEngine.Physics2D's 3D ray into the 2D colliders and CorvaEngine.Collider2D's body, over the
// 2D queries and colliders; installs the managed Collision2D of the 2D collision messages.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Collision2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// The script's Ray as it is passed by reference: origin then direction.
struct ScriptingRay2DArgument
{
    Vector3f origin;
    Vector3f direction;
};
static_assert(sizeof(ScriptingRay2DArgument) == 24, "the managed Ray is 24 bytes");

// The value fields the managed record shares with the native one; the collider reference follows.
constexpr size_t kHitValueBytes = offsetof(RaycastHit2D, collider);
static_assert(sizeof(RaycastHit2D) == 40 && kHitValueBytes == 32, "the managed RaycastHit2D's layout on 64-bit");

// The array's element class against the native record: 40 bytes, the collider at 32. Checked once
// per class; the mouse dispatch makes this call every frame.
bool HasHitLayout(MonoArray* results)
{
    static MonoClass* s_Checked = nullptr;
    MonoClass* element = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(results)));
    if (element == s_Checked)
        return true;
    MonoClassField* collider = element ? mono_class_get_field_from_name(element, "m_Collider") : nullptr;
    uint32_t alignment = 0;
    if (!collider || mono_class_value_size(element, &alignment) != int(sizeof(RaycastHit2D)) ||
        int(mono_field_get_offset(collider)) - ScriptingObjectHeaderSize() != int(kHitValueBytes))
    {
        ErrorString("CorvaEngine.RaycastHit2D does not have the engine's hit layout (40 bytes, collider at 32)");
        return false;
    }
    s_Checked = element;
    return true;
}

int Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc(const ScriptingRay2DArgument* ray, MonoArray* results,
                                                       float distance, int layerMask)
{
    if (!results)
        RaiseNullReferenceException("The results array is null");
    const int capacity = ScriptingArrayLength(results);
    if (capacity <= 0 || !HasHitLayout(results))
        return 0;
    // Main thread only: one buffer kept for every call.
    static std::vector<RaycastHit2D> s_Hits;
    GetRayIntersection2D(ray->origin, ray->direction, distance, layerMask, s_Hits);
    const int count = std::min(int(s_Hits.size()), capacity);
    for (int i = 0; i < count; ++i)
    {
        // The wrapper first, then the element found again: making it may run the collector.
        MonoObject* wrapper = ScriptingWrapperFor(s_Hits[size_t(i)].collider);
        char* element = static_cast<char*>(ScriptingArrayElementPtr(results, i, sizeof(RaycastHit2D)));
        std::memcpy(element, &s_Hits[size_t(i)], kHitValueBytes);
        // A managed reference, stored through the collector's barrier; never the native pointer.
        mono_gc_wbarrier_generic_store(element + kHitValueBytes, wrapper);
    }
    return count;
}

MonoObject* Collider2D_get_attachedRigidbody(MonoObject* self)
{
    return ScriptingWrapperFor(ScriptingObjectToObjectOrRaise<Collider2D>(self)->GetAttachedRigidbody());
}

const InternalCallEntry kPhysics2DCalls[] = {
    {"CorvaEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc",
     (const void*)&Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc},
    {"CorvaEngine.Collider2D::get_attachedRigidbody", (const void*)&Collider2D_get_attachedRigidbody},
};
} // namespace

void AddPhysics2DBindings()
{
    Collision2D::InstallScriptingConversion();
    AddInternalCallTable(MakeInternalCallTable(kPhysics2DCalls));
}
