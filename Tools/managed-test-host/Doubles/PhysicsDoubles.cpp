// Doubles of the physics calls still pending (a hit's texture coordinate): each records what the
// managed code handed it (one line, read by CorvaTests.Native.TakeScriptedDoubleCalls) and answers
// something recognisable, so that the forwarding is tested before their owners land. None of them
// queries anything.
#include <charconv>
#include <cstddef>
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
// What the texture-coordinate double answers.
constexpr Vector2f kDoubleTextureCoord(0.25f, 0.75f);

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

Vector2f CalculateRaycastTexCoord(MonoObject* collider, const Vector2f* uv, const Vector3f* point, int face, int channel)
{
    RecordScriptedDoubleCall(std::string("CalculateRaycastTexCoord ") + (collider ? "collider" : "null") + " " +
                             Number(uv->x) + " " + Number(uv->y) + " " + Numbers(*point) + " " + std::to_string(face) +
                             " " + std::to_string(channel));
    return kDoubleTextureCoord;
}

const InternalCallEntry kPhysicsDoubles[] = {
    {"CorvaEngine.RaycastHit::INTERNAL_CALL_CalculateRaycastTexCoord", (const void*)&CalculateRaycastTexCoord},
};

struct AddPhysicsDoubles
{
    AddPhysicsDoubles() { AddScriptedDoubleTable(MakeInternalCallTable(kPhysicsDoubles)); }
} g_AddPhysicsDoubles;
} // namespace
