// Doubles of the physics calls still pending (the 2D query and the 2D collider's body): each records what the managed code handed it (one line, read by
// CorvaTests.Native.TakeScriptedDoubleCalls) and answers something recognisable, so that the
// forwarding is tested before their owners land. None of them queries anything.
#include <charconv>
#include <cstddef>
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
// The managed ray as the 2D double reads it (64-bit layout).
struct RayRecord
{
    Vector3f origin;
    Vector3f direction;
};
static_assert(sizeof(RayRecord) == 24);

std::string Number(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

std::string Numbers(const Vector3f& v)
{
    return Number(v.x) + " " + Number(v.y) + " " + Number(v.z);
}

// Writes nothing: the record shows what reached the native side.
int GetRayIntersectionNonAlloc(const RayRecord* ray, MonoArray* results, float distance, int layerMask)
{
    RecordScriptedDoubleCall("GetRayIntersectionNonAlloc " + Numbers(ray->origin) + " " + Numbers(ray->direction) + " " +
                             (results ? std::to_string(ScriptingArrayLength(results)) : std::string("null")) + " " +
                             Number(distance) + " " + std::to_string(layerMask));
    return 0;
}

MonoObject* Collider2DAttachedRigidbody(MonoObject*)
{
    RecordScriptedDoubleCall("Collider2D.attachedRigidbody");
    return nullptr;
}

const InternalCallEntry kPhysicsDoubles[] = {
    {"CorvaEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc", (const void*)&GetRayIntersectionNonAlloc},
    {"CorvaEngine.Collider2D::get_attachedRigidbody", (const void*)&Collider2DAttachedRigidbody},
};

struct AddPhysicsDoubles
{
    AddPhysicsDoubles() { AddScriptedDoubleTable(MakeInternalCallTable(kPhysicsDoubles)); }
} g_AddPhysicsDoubles;
} // namespace
