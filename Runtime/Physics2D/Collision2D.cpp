/*
 * Turns a ContactRecord2D into the managed Collision2D object that scripts receive.
 * InstallScriptingConversion registers ConvertReport, which forwards to ToScriptingObject. That
 * asks GetCollision2DFields for the managed classes and field handles, picks the sides by
 * m_Flipped, then fills the object and its contact array. The handles live in one static cache and
 * are handed out only once ContactLayoutMatches has confirmed that contacts can be written as raw
 * memory.
 */
#include "Runtime/Physics2D/Collision2D.h"

#include <cstddef>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/ContactRecord2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// The managed ContactPoint2D as the engine writes it in place.
struct ScriptingContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    MonoObject* collider;
    MonoObject* otherCollider;
};
// Two vectors of 8 bytes and two pointers of 8 make 32. ToScriptingObject uses the same size as
// the stride of the managed array.
static_assert(sizeof(ScriptingContactPoint2D) == 32, "the managed ContactPoint2D is 32 bytes on 64-bit");

struct Collision2DFields
{
    // The two classes double as the key of the cache: they stay null until a lookup has succeeded.
    MonoClass* collisionClass = nullptr;
    MonoClass* contactClass = nullptr;
    MonoClassField* rigidbody = nullptr;
    MonoClassField* collider = nullptr;
    MonoClassField* contacts = nullptr;
    MonoClassField* relativeVelocity = nullptr;
};

// Compares the size and each field offset with the native struct. The elements are written without
// going through field handles, so a moved managed field would end up with another field's bytes.
bool ContactLayoutMatches(MonoClass* contact)
{
    // Mono gives the field offsets of a value type with the object header included, but its value
    // size without it. With a 16-byte header m_Normal is reported at 24, and 24 - 16 = 8 is its
    // native offset.
    const int header = ScriptingObjectHeaderSize();
    const struct
    {
        const char* name;
        size_t offset;
    } fields[] = {{"m_Point", offsetof(ScriptingContactPoint2D, point)},
                  {"m_Normal", offsetof(ScriptingContactPoint2D, normal)},
                  {"m_Collider", offsetof(ScriptingContactPoint2D, collider)},
                  {"m_OtherCollider", offsetof(ScriptingContactPoint2D, otherCollider)}};
    uint32_t alignment = 0;
    if (mono_class_value_size(contact, &alignment) != int(sizeof(ScriptingContactPoint2D)))
        return false;
    for (const auto& field : fields)
    {
        MonoClassField* found = mono_class_get_field_from_name(contact, field.name);
        if (!found || int(mono_field_get_offset(found)) - header != int(field.offset))
            return false;
    }
    return true;
}

// Looked up once per pair of classes: every 2D collision message comes through here.
const Collision2DFields* GetCollision2DFields()
{
    static Collision2DFields s_Fields;
    ScriptingManager* manager = GetScriptingManager();
    if (!manager)
        return nullptr;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    if (!common.collision2D || !common.contactPoint2D)
        return nullptr;
    // Other class pointers than the cached ones mean the old handles no longer apply, and the
    // lookup runs again.
    if (s_Fields.collisionClass == common.collision2D && s_Fields.contactClass == common.contactPoint2D)
        return &s_Fields;
    Collision2DFields fields;
    fields.collisionClass = common.collision2D;
    fields.contactClass = common.contactPoint2D;
    fields.rigidbody = mono_class_get_field_from_name(common.collision2D, "m_Rigidbody");
    fields.collider = mono_class_get_field_from_name(common.collision2D, "m_Collider");
    fields.contacts = mono_class_get_field_from_name(common.collision2D, "m_Contacts");
    fields.relativeVelocity = mono_class_get_field_from_name(common.collision2D, "m_RelativeVelocity");
    if (!fields.rigidbody || !fields.collider || !fields.contacts || !fields.relativeVelocity ||
        !ContactLayoutMatches(common.contactPoint2D))
    {
        ErrorString("CorvaEngine.Collision2D or CorvaEngine.ContactPoint2D does not have the engine's layout");
        return nullptr;
    }
    // Stored only after the checks have passed, so a failed lookup leaves the cache as it was and
    // the next message tries, and logs, again.
    s_Fields = fields;
    return &s_Fields;
}

void* ConvertReport(const ContactRecord2D& report)
{
    return Collision2D::ToScriptingObject(report);
}
} // namespace

MonoObject* Collision2D::ToScriptingObject(const ContactRecord2D& report)
{
    const Collision2DFields* fields = GetCollision2DFields();
    if (!fields)
        return nullptr;
    const bool flipped = report.m_Flipped;
    // The objects made here are held by this frame's locals, which the collector scans; array
    // elements are found again after every call that may allocate.
    MonoObject* rigidbody = ScriptingWrapperFor(flipped ? report.m_RigidbodyB : report.m_RigidbodyA);
    MonoObject* collider = ScriptingWrapperFor(flipped ? report.m_ColliderB : report.m_ColliderA);
    MonoObject* other = ScriptingWrapperFor(flipped ? report.m_ColliderA : report.m_ColliderB);
    // The recorded normal points from A to B. For the flipped view (0, 1) becomes (0, -1), and the
    // relative velocity changes sign with it.
    const Vector2f normal = flipped ? report.m_Normal * -1.0f : report.m_Normal;
    Vector2f relativeVelocity = flipped ? report.m_RelativeVelocity * -1.0f : report.m_RelativeVelocity;
    MonoObject* collision = ScriptingObjectNew(fields->collisionClass);
    if (!collision)
        return nullptr;
    // The record has room for two points, so the count is held to 0..2 before it sizes the array
    // and bounds the loop. A record that PreSolve never filled has a count of 0 and gives an empty
    // array.
    const int count = report.m_PointCount < 0 ? 0 : report.m_PointCount > 2 ? 2 : report.m_PointCount;
    MonoArray* contacts = ScriptingArrayNew(fields->contactClass, count);
    for (int i = 0; i < count; ++i)
    {
        auto* element = static_cast<ScriptingContactPoint2D*>(
            ScriptingArrayElementPtr(contacts, i, sizeof(ScriptingContactPoint2D)));
        element->point = report.m_ManifoldPoints[i];
        element->normal = normal;
        // Managed references, stored through the collector's barrier.
        mono_gc_wbarrier_generic_store(&element->collider, collider);
        mono_gc_wbarrier_generic_store(&element->otherCollider, other);
    }
    // Value fields take a pointer to the value, reference fields the reference itself; both go
    // through the runtime's stores.
    mono_field_set_value(collision, fields->rigidbody, rigidbody);
    mono_field_set_value(collision, fields->collider, collider);
    mono_field_set_value(collision, fields->contacts, contacts);
    // The runtime takes a non-const pointer and copies the value out of it, which is why
    // relativeVelocity is a mutable local.
    mono_field_set_value(collision, fields->relativeVelocity, &relativeVelocity);
    return collision;
}

void Collision2D::InstallScriptingConversion()
{
    SetScriptingCollision2DConversion(&ConvertReport);
}
