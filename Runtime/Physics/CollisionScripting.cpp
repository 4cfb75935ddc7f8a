/*
 * Builds the managed objects that collision and controller-hit messages hand to scripts. Each
 * builder first gets a cached set of class and field handles, looked up by name and checked, then
 * creates the object, finds the wrappers of the native components and stores the values through
 * the runtime. Contact points are the exception: they are written straight into the managed
 * array's memory, so their layout is verified beforehand. The physics layer calls the builders
 * through two function pointers, which InstallScriptingCollisionConversion has to set first.
 */
#include "Runtime/Physics/CollisionScripting.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Handles belonging to one pair of managed classes. They are valid for those classes only, so the
// classes are stored along with them as the cache key.
struct CollisionFields
{
    MonoClass* collisionClass = nullptr;
    MonoClass* contactClass = nullptr;
    MonoClassField* relativeVelocity = nullptr;
    MonoClassField* rigidbody = nullptr;
    MonoClassField* collider = nullptr;
    MonoClassField* contacts = nullptr;
};

// Compares the managed struct with ScriptingContactPoint by total size and by each field's offset.
// BuildScriptingCollision writes array elements through a native pointer, so a field that had
// moved would put floats where the collector expects references.
bool ContactLayoutMatches(MonoClass* contact)
{
    // Mono reports field offsets as if the struct were boxed, object header included. With a
    // 16-byte header, m_Normal reported at 28 gives 12, its native offset.
    const int header = ScriptingObjectHeaderSize();
    struct Expected
    {
        const char* name;
        size_t offset;
    } fields[] = {{"m_Point", offsetof(ScriptingContactPoint, point)},
                  {"m_Normal", offsetof(ScriptingContactPoint, normal)},
                  {"m_ThisCollider", offsetof(ScriptingContactPoint, thisCollider)},
                  {"m_OtherCollider", offsetof(ScriptingContactPoint, otherCollider)}};
    uint32_t alignment = 0;
    if (mono_class_value_size(contact, &alignment) != int(sizeof(ScriptingContactPoint)))
        return false;
    for (const Expected& field : fields)
    {
        MonoClassField* found = mono_class_get_field_from_name(contact, field.name);
        if (!found || int(mono_field_get_offset(found)) - header != int(field.offset))
            return false;
    }
    return true;
}

// Looked up once per pair of classes: every collision message comes through here.
const CollisionFields* GetCollisionFields()
{
    static CollisionFields s_Fields;
    ScriptingManager* manager = GetScriptingManager();
    if (!manager)
        return nullptr;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    if (!common.collision || !common.contactPoint)
        return nullptr;
    // The cache starts with null classes, and both classes were just found non-null, so the first
    // call cannot match by accident. If either class pointer changes later, the handles are looked
    // up again.
    if (s_Fields.collisionClass == common.collision && s_Fields.contactClass == common.contactPoint)
        return &s_Fields;
    // Filled in a local and copied to the cache only when complete, so a failed lookup never
    // leaves a half-filled set behind. The failure itself is not remembered: the next message
    // tries again.
    CollisionFields fields;
    fields.collisionClass = common.collision;
    fields.contactClass = common.contactPoint;
    fields.relativeVelocity = mono_class_get_field_from_name(common.collision, "m_RelativeVelocity");
    fields.rigidbody = mono_class_get_field_from_name(common.collision, "m_Rigidbody");
    fields.collider = mono_class_get_field_from_name(common.collision, "m_Collider");
    fields.contacts = mono_class_get_field_from_name(common.collision, "m_Contacts");
    if (!fields.relativeVelocity || !fields.rigidbody || !fields.collider || !fields.contacts ||
        !ContactLayoutMatches(common.contactPoint))
    {
        ErrorString("CorvaEngine.Collision or CorvaEngine.ContactPoint does not have the engine's layout");
        return nullptr;
    }
    s_Fields = fields;
    return &s_Fields;
}

// Adapts the builder to the void* result that the physics layer's function pointer has.
void* ConvertCollision(const CollisionRecord& record)
{
    return BuildScriptingCollision(record);
}

struct HitFields
{
    MonoClass* hitClass = nullptr;
    MonoClassField* controller = nullptr;
    MonoClassField* collider = nullptr;
    MonoClassField* point = nullptr;
    MonoClassField* normal = nullptr;
    MonoClassField* moveDirection = nullptr;
    MonoClassField* moveLength = nullptr;
    MonoClassField* push = nullptr;
};

// Caches like GetCollisionFields but needs no layout check, because every value of a controller
// hit is stored through its field handle and none through a raw pointer.
const HitFields* GetHitFields()
{
    static HitFields s_Fields;
    ScriptingManager* manager = GetScriptingManager();
    MonoClass* klass = manager ? manager->GetCommonClasses().controllerColliderHit : nullptr;
    if (!klass)
        return nullptr;
    if (s_Fields.hitClass == klass)
        return &s_Fields;
    HitFields fields;
    fields.hitClass = klass;
    fields.controller = mono_class_get_field_from_name(klass, "m_Controller");
    fields.collider = mono_class_get_field_from_name(klass, "m_Collider");
    fields.point = mono_class_get_field_from_name(klass, "m_Point");
    fields.normal = mono_class_get_field_from_name(klass, "m_Normal");
    fields.moveDirection = mono_class_get_field_from_name(klass, "m_MoveDirection");
    fields.moveLength = mono_class_get_field_from_name(klass, "m_MoveLength");
    fields.push = mono_class_get_field_from_name(klass, "m_Push");
    if (!fields.controller || !fields.collider || !fields.point || !fields.normal || !fields.moveDirection ||
        !fields.moveLength || !fields.push)
    {
        ErrorString("CorvaEngine.ControllerColliderHit does not have the engine's fields");
        return nullptr;
    }
    s_Fields = fields;
    return &s_Fields;
}

void* ConvertControllerHit(CharacterController& controller, const ControllerHitRecord& record)
{
    return BuildScriptingControllerHit(controller, record);
}
} // namespace

MonoObject* BuildScriptingControllerHit(CharacterController& controller, const ControllerHitRecord& record)
{
    const HitFields* fields = GetHitFields();
    if (!fields)
        return nullptr;
    MonoObject* hit = ScriptingObjectNew(fields->hitClass);
    if (!hit)
        return nullptr;
    MonoObject* controllerWrapper = ScriptingWrapperFor(&controller);
    MonoObject* colliderWrapper = ScriptingWrapperFor(record.collider);
    // Copied because the record is const while mono_field_set_value takes a non-const pointer to
    // the value.
    Vector3f point = record.point, normal = record.normal, direction = record.moveDirection;
    float length = record.moveLength;
    // Stored through a pointer to a native int, so the managed m_Push has to be of the same width.
    int push = 0;
    mono_field_set_value(hit, fields->controller, controllerWrapper);
    mono_field_set_value(hit, fields->collider, colliderWrapper);
    mono_field_set_value(hit, fields->point, &point);
    mono_field_set_value(hit, fields->normal, &normal);
    mono_field_set_value(hit, fields->moveDirection, &direction);
    mono_field_set_value(hit, fields->moveLength, &length);
    mono_field_set_value(hit, fields->push, &push);
    return hit;
}

MonoObject* BuildScriptingCollision(const CollisionRecord& record)
{
    const CollisionFields* fields = GetCollisionFields();
    if (!fields)
        return nullptr;
    const bool side = record.side;
    // The objects made here are held by this frame's locals, which the collector scans; array
    // elements are found again after every call that may allocate.
    MonoObject* collision = ScriptingObjectNew(fields->collisionClass);
    if (!collision)
        return nullptr;
    // A record without contacts skips the loop and asks for an array of length 0, not for a null
    // field.
    const int count = int(record.contacts.size());
    MonoArray* contacts = ScriptingArrayNew(fields->contactClass, count);
    for (int i = 0; i < count; ++i)
    {
        const ContactPointRecord& contact = record.contacts[size_t(i)];
        // Both wrappers are fetched before the element pointer is taken, since making a wrapper
        // may allocate. Keep allocating calls out of the stretch from that pointer to the last
        // store.
        MonoObject* thisCollider = ScriptingWrapperFor(side ? contact.otherCollider : contact.thisCollider);
        MonoObject* otherCollider = ScriptingWrapperFor(side ? contact.thisCollider : contact.otherCollider);
        auto* element =
            static_cast<ScriptingContactPoint*>(ScriptingArrayElementPtr(contacts, i, sizeof(ScriptingContactPoint)));
        element->point = contact.point;
        // The stored normal points toward party 0. With (0, 1, 0) stored, the first party receives
        // (0, 1, 0) and the second (0, -1, 0), so each sees it pointing toward itself.
        element->normal = side ? -contact.normal : contact.normal;
        // A plain assignment into managed memory would bypass the collector's write barrier, and a
        // generational collection could then miss the reference. The vectors above hold no
        // references and need none.
        mono_gc_wbarrier_generic_store(&element->thisCollider, thisCollider);
        mono_gc_wbarrier_generic_store(&element->otherCollider, otherCollider);
    }
    // The message tells a party what it touched, so the first party gets body 1 and the second
    // gets body 0; the collider follows the same choice.
    MonoObject* rigidbody = ScriptingWrapperFor(side ? record.body0 : record.body1);
    MonoObject* collider = ScriptingWrapperFor(side ? record.collider0 : record.collider1);
    // The record holds velocity 0 minus velocity 1. With 3 and 1 along x it stores 2: the first
    // party receives -2 and the second 2, in each case the other's velocity minus its own.
    Vector3f relativeVelocity = side ? record.relativeVelocity : -record.relativeVelocity;
    // Value fields take a pointer to the value, reference fields the reference itself; both go
    // through the runtime's stores.
    mono_field_set_value(collision, fields->relativeVelocity, &relativeVelocity);
    mono_field_set_value(collision, fields->rigidbody, rigidbody);
    mono_field_set_value(collision, fields->collider, collider);
    mono_field_set_value(collision, fields->contacts, contacts);
    return collision;
}

// Hands over plain function pointers, so no object has to be kept alive for them. Run it before
// the first collision or controller-hit message is converted.
void InstallScriptingCollisionConversion()
{
    SetScriptingCollisionConversion(&ConvertCollision);
    SetScriptingControllerHitConversion(&ConvertControllerHit);
}
