/*
 * Makes a kit cloth from a mesh, attaches it to colliders and keeps it in step with the stored
 * settings. Create checks the fields, builds the mesh data, fills the descriptor and makes the
 * cloth. Setters store a checked value and then update the live cloth, or call Create where a new
 * one is needed. Tearing is noticed by comparing vertex counts, and it switches pressure off until
 * the cloth is made again.
 */
#include "Runtime/Physics/InteractiveCloth.h"

#include <cmath>

#include "Platform/Physics/Cloth.h"
#include "Platform/Physics/Scene.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

// Stores one attachment: the collider reference and its two switches. It is marked as possibly
// containing references so that passes looking for them also visit the collider.
template <>
struct SerializeTraits<ClothAttachment>
{
    static const char* GetTypeString() { return "ClothAttachment"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSerializedSize = 10;
    template <class TransferFunction>
    static void Transfer(ClothAttachment& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Collider, "m_Collider", 1);
        transfer.Transfer(data.m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(data.m_Tearable, "m_Tearable");
    }
};

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(InteractiveCloth, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(InteractiveCloth)

template <class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // There is no early return for remap passes here, because the mesh and the attached colliders
    // are themselves references.
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

void InteractiveCloth::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0;
    m_CollisionResponse = 0;
    m_TearFactor = 0;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
}

// Loading writes the fields directly, past the setters' checks, so they are tested again before a
// cloth is made. The inherited settings must pass as well.
bool InteractiveCloth::CheckFiniteFields()
{
    const float values[] = {m_Friction,   m_Density,   m_Pressure,          m_CollisionResponse,
                            m_TearFactor, m_AttachmentTearFactor, m_AttachmentResponse};
    for (float value : values)
    {
        if (!std::isfinite(value))
        {
            ErrorStringObject(Describe() + " has cloth values that are not finite numbers; no cloth is made.",
                              GetInstanceID());
            return false;
        }
    }
    return CheckFinite();
}

void InteractiveCloth::Create()
{
    // The old cloth goes first, which lets setters call Create while one is live. Any early return
    // below therefore leaves no cloth.
    Cleanup();
    // Remembered so that OnAfterLoad can tell whether loading has changed the mesh.
    m_CreatedMesh = m_Mesh.GetInstanceID();
    if (!m_Mesh.Resolve() || !CheckFiniteFields())
        return;
    m_Torn = false;
    const bool tearable = m_TearFactor > 0;
    if (!BuildMeshData(false, tearable ? 2 : 1))
        return;
    PhysicsKit::ClothDesc desc;
    SetupClothDescriptor(desc, tearable);
    if (!desc.clothMesh)
        return;
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    // The kit gets one more than the stored value: 0.5 is passed as 1.5. A stored 0 means the
    // cloth is not tearable, and the descriptor's own factor stays.
    if (tearable)
        desc.tearFactor = m_TearFactor + 1;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    // Sets or clears one flag and leaves the others from SetupClothDescriptor alone.
    auto set = [&desc](UInt32 flag, bool on) {
        desc.flags = on ? (desc.flags | flag) : (desc.flags & ~flag);
    };
    set(PhysicsKit::kClothPressure, m_Pressure > 0);
    set(PhysicsKit::kClothTwoWayCollision, m_CollisionResponse > 0);
    set(PhysicsKit::kClothTearable, tearable);
    PhysicsKit::Scene* scene = GetDynamicsScene();
    m_Cloth = scene ? scene->createCloth(desc) : nullptr;
    if (!m_Cloth)
    {
        // No cloth took up the kit mesh, so it is released here.
        ReleaseClothMesh(desc.clothMesh);
        return;
    }
    m_Scene = scene;
    for (ClothAttachment& attachment : m_AttachedColliders)
    {
        Collider* collider = attachment.m_Collider.Resolve();
        // The collider may not have its kit shape yet, so it is asked to make one. An attachment
        // with no collider or shape is skipped and the rest still apply.
        PhysicsKit::Shape* shape = collider ? collider->CreateIfNeeded() : nullptr;
        if (!shape)
            continue;
        UInt32 flags = (attachment.m_TwoWayInteraction ? PhysicsKit::kClothAttachmentTwoWay : 0u) |
                       (attachment.m_Tearable ? PhysicsKit::kClothAttachmentTearable : 0u);
        m_Cloth->attachToShape(shape, flags);
        m_WakeFlag = true;
    }
}

void InteractiveCloth::TearCheck()
{
    // Tearing adds vertices in the kit: with 100 simulated and 102 reported, the cloth is torn.
    // m_Torn then stays set until Create, so SetPressure cannot turn pressure back on.
    if (m_SimulatedVertexCount < m_KitVertexCount)
    {
        m_Torn = true;
        SetClothFlag(PhysicsKit::kClothPressure, false);
    }
}

void InteractiveCloth::FixedUpdate()
{
    Super::FixedUpdate();
    if (m_Cloth)
        TearCheck();
}

void InteractiveCloth::UpdateMeshData()
{
    // The check comes before the base update so that it compares the counts as they stood
    // beforehand.
    TearCheck();
    Super::UpdateMeshData();
}

void InteractiveCloth::Sleep()
{
    Super::Sleep();
    // A sleeping cloth is held still and out of collisions; WakeUp clears the same two flags, so
    // the pairs must match.
    SetClothFlag(PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision, true);
}

void InteractiveCloth::WakeUp()
{
    Super::WakeUp();
    SetClothFlag(PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision, false);
}

namespace
{
// The 0-1 range of friction and attachment response.
float UnitRange(const Object& object, float value)
{
    if (value < 0)
    {
        ErrorStringObject("value must be greater than or equal to 0", object.GetInstanceID());
        return 0;
    }
    if (value > 1)
    {
        ErrorStringObject("value must be smaller than or equal to 1", object.GetInstanceID());
        return 1;
    }
    return value;
}

float NotNegative(const Object& object, float value)
{
    if (value < 0)
    {
        ErrorStringObject("value must be greater than or equal to 0", object.GetInstanceID());
        return 0;
    }
    return value;
}

float Positive(const Object& object, float value)
{
    if (value <= 0)
    {
        ErrorStringObject("value must be greater than 0", object.GetInstanceID());
        return 0;
    }
    return value;
}
} // namespace

// Rejects a non-finite value and leaves the field untouched; otherwise it applies the range
// function and stores the result. The value is passed by reference, so the caller sends the
// corrected number to the kit: friction 1.5 comes back as 1. True means accepted, not changed.
bool InteractiveCloth::StoreSetting(const char* setting, float& field, float& value,
                                    float (*range)(const Object&, float))
{
    if (ReportNotFinite(setting, value))
        return false;
    value = range(*this, value);
    if (value != field)
        m_WakeFlag = true;
    field = value;
    return true;
}

void InteractiveCloth::SetFriction(float value)
{
    if (StoreSetting("m_Friction", m_Friction, value, UnitRange) && m_Cloth)
        m_Cloth->setFriction(value);
}

void InteractiveCloth::SetDensity(float value)
{
    // Compared with the kit's density, not the field: after loading, the field already holds the
    // new value, and only the live cloth shows the difference.
    if (StoreSetting("m_Density", m_Density, value, Positive) && m_Cloth && m_Cloth->getDensity() != value)
        Create();
}

void InteractiveCloth::SetPressure(float value)
{
    if (!StoreSetting("m_Pressure", m_Pressure, value, NotNegative) || !m_Cloth)
        return;
    // On a torn cloth the new pressure is stored but the flag stays off; the next Create uses it.
    if (value > 0 && !m_Torn)
    {
        m_Cloth->setPressure(value);
        SetClothFlag(PhysicsKit::kClothPressure, true);
    }
    else
        SetClothFlag(PhysicsKit::kClothPressure, false);
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    if (!StoreSetting("m_CollisionResponse", m_CollisionResponse, value, NotNegative) || !m_Cloth)
        return;
    if (value > 0)
        m_Cloth->setCollisionResponseCoefficient(value);
    SetClothFlag(PhysicsKit::kClothTwoWayCollision, value > 0);
}

void InteractiveCloth::SetTearFactor(float value)
{
    if (!StoreSetting("m_TearFactor", m_TearFactor, value, NotNegative) || !m_Cloth)
        return;
    // Being tearable is fixed when the cloth is made, so going from 0 to 0.5 makes a new one,
    // while 0.5 to 0.8 only passes 1.8 to the kit.
    bool tearable = (m_Cloth->getFlags() & PhysicsKit::kClothTearable) != 0;
    if (tearable != (value > 0))
        Create();
    else if (value > 0)
        m_Cloth->setTearFactor(value + 1);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    if (StoreSetting("m_AttachmentTearFactor", m_AttachmentTearFactor, value, NotNegative) && m_Cloth && value > 0)
        m_Cloth->setAttachmentTearFactor(value + 1);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    if (StoreSetting("m_AttachmentResponse", m_AttachmentResponse, value, UnitRange) && m_Cloth)
        m_Cloth->setAttachmentResponseCoefficient(value);
}

// Runs freshly loaded fields through their setters, which correct their ranges and bring the live
// cloth up to date. Without a cloth there is nothing to update.
void InteractiveCloth::OnAfterLoad(int mode)
{
    if (m_Cloth)
    {
        if (m_Mesh.GetInstanceID() != m_CreatedMesh)
            Create();
        // Create may have left no cloth, and each setter checks for that itself. Tear factor and
        // density come last because they can call Create, which reads the fields the earlier
        // setters have corrected.
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Super::OnAfterLoad(mode);
}
} // namespace Corva
