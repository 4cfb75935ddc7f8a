/*
 * Ties an obstacle component to the navigation manager, as a crowd obstacle with a handle or as a
 * carving shape with a slot. UpdateCarvingState moves it from one to the other when the carve
 * setting changes. Transform and velocity messages write into the crowd record, and transform
 * messages also gather change flags, which NeedsCarving weighs against the last carve's snapshot.
 * A value of −1 in the manager index, crowd handle or carving slot means it is not registered
 * there. Manager, crowd and carving are looked up at each use, since any of them may be missing.
 */
#include "Runtime/Navigation/NavMeshObstacle.h"

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/Crowd/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(NavMeshObstacle, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(NavMeshObstacle)

namespace
{
constexpr float kMinimumSize = 1e-5f;

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    // Here the message value is the flag set itself; for the velocity message it is the address of
    // a vector.
    static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(int(data.value));
}

void HandleVelocityChanged(Object* receiver, int, MessageData& data)
{
    // The kind and the address are checked first, because the cast below would accept anything.
    if (data.type != kParamVector3 || !data.value)
        return;
    static_cast<NavMeshObstacle*>(receiver)->OnVelocityChanged(*reinterpret_cast<const Vector3f*>(data.value));
}

// Below the bound, or not a number at all.
bool BelowOrNaN(float value, float bound)
{
    // Comparisons with NaN are false, so the negated >= catches it; a plain value < bound would
    // let NaN through.
    return !(value >= bound);
}

NavMeshCrowd* Crowd()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    return manager ? manager->GetCrowd() : nullptr;
}

NavMeshCarving* Carving()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    return manager ? manager->GetCarving() : nullptr;
}
} // namespace

NavMeshObstacle::NavMeshObstacle(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode)
{
}

NavMeshObstacle::~NavMeshObstacle()
{
    // Destroyed while still registered: neither the manager nor carving may keep a pointer to it.
    if (m_ManagerIndex >= 0 || m_CarvingSlot >= 0)
        RemoveFromManager();
}

template <class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
}

void NavMeshObstacle::InitializeClass()
{
    RegisterMessageCallback(ClassID, kOnTransformChanged, &HandleTransformChanged, kParamInt);
    RegisterMessageCallback(ClassID, kOnDidVelocityChange, &HandleVelocityChanged, kParamVector3);
}

Transform* NavMeshObstacle::GetTransformIfAny()
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject ? gameObject->GetTransform() : nullptr;
}

void NavMeshObstacle::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Loading may have changed m_Carve on a registered obstacle, so its side is settled before the
    // record is written. If that drops the crowd handle, the write below does nothing.
    if (m_ManagerIndex >= 0)
        UpdateCarvingState();
    WriteCrowdRecord(true, true);
}

void NavMeshObstacle::CheckConsistency()
{
    Super::CheckConsistency();
    // The fields are clamped in place; unlike SetRadius and SetHeight, this does not write to the
    // crowd record.
    if (BelowOrNaN(m_Radius, kMinimumSize))
        m_Radius = kMinimumSize;
    if (BelowOrNaN(m_Height, kMinimumSize))
        m_Height = kMinimumSize;
    if (BelowOrNaN(m_MoveThreshold, 0.0f))
        m_MoveThreshold = 0.0f;
}

void NavMeshObstacle::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_MoveThreshold = 0.0f;
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_Carve = false;
}

void NavMeshObstacle::ResetWithContext()
{
    Super::ResetWithContext();
    AABB bounds;
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject && Corva::CalculateObjectLocalBounds(*gameObject, bounds))
    {
        const Vector3f c = bounds.GetCenter();
        const Vector3f e = bounds.GetExtent();
        // Centre plus extent is the far face measured from the local origin. Bounds centred on the
        // origin with extent (0.5, 1, 0.25) give radius 0.5 and height 2.
        SetRadius(std::fmax(c.x + e.x, c.z + e.z));
        SetHeight(2.0f * (c.y + e.y));
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

void NavMeshObstacle::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->AddObstacle(*this, m_ManagerIndex);
    // An obstacle that carves may take a crowd handle here; UpdateCarvingState then gives it back
    // as it moves the obstacle to carving.
    AddCrowdObstacle();
    UpdateCarvingState();
}

void NavMeshObstacle::RemoveFromManager()
{
    RemoveCrowdObstacle();
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager)
        manager->RemoveObstacle(m_ManagerIndex);
    // The manager resets the index itself, but it may already be gone, so the index is cleared
    // here in either case.
    m_ManagerIndex = -1;
    if (m_CarvingSlot >= 0)
    {
        if (NavMeshCarving* carving = Carving())
            carving->RemoveObstacle(m_CarvingSlot);
        m_CarvingSlot = -1;
    }
}

Vector3f NavMeshObstacle::GetScaledSize()
{
    Vector3f scale(1, 1, 1);
    if (Transform* transform = GetTransformIfAny())
        scale = transform->GetLossyScale();
    // The larger horizontal scale is used so that the cylinder stays round, and absolute values
    // keep mirrored objects positive. Radius 0.5 and height 2 under scale (2, 3, −4) become 2 and
    // 6.
    const float horizontal = m_Radius * std::fmax(std::fabs(scale.x), std::fabs(scale.z));
    return Vector3f(horizontal, m_Height * std::fabs(scale.y), horizontal);
}

Vector3f NavMeshObstacle::GetLocalExtents()
{
    AABB bounds;
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject && Corva::CalculateObjectLocalBounds(*gameObject, bounds))
        return bounds.GetExtent();
    return Vector3f(m_Radius, m_Height, m_Radius);
}

void NavMeshObstacle::WriteCrowdRecord(bool position, bool size)
{
    NavMeshCrowd* crowd = Crowd();
    // Without a handle or a crowd there is no record, so the setters can be called at any time;
    // AddCrowdObstacle writes the current values later.
    CrowdObstacle* record = (m_CrowdHandle >= 0 && crowd) ? crowd->GetObstacle(m_CrowdHandle) : nullptr;
    if (!record)
        return;
    if (position)
    {
        Transform* transform = GetTransformIfAny();
        const Vector3f p = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
        record->position[0] = p.x;
        record->position[1] = p.y;
        record->position[2] = p.z;
    }
    if (size)
    {
        const Vector3f scaled = GetScaledSize();
        record->radius = scaled.x;
        record->height = scaled.y;
    }
}

void NavMeshObstacle::SetRadius(float value)
{
    m_Radius = BelowOrNaN(value, kMinimumSize) ? kMinimumSize : value;
    WriteCrowdRecord(false, true);
}

void NavMeshObstacle::SetHeight(float value)
{
    m_Height = BelowOrNaN(value, kMinimumSize) ? kMinimumSize : value;
    WriteCrowdRecord(false, true);
}

void NavMeshObstacle::AddCrowdObstacle()
{
    // Crowd obstacles exist only while the world is playing.
    if (!IsWorldPlaying())
        return;
    NavMeshManager* manager = GetNavMeshManagerPtr();
    NavMeshCrowd* crowd = Crowd();
    // An obstacle that already has a handle stops here; adding it again would overwrite the handle
    // and leave the first record with no owner.
    if (!manager || !manager->HasNavMesh() || !crowd || m_CrowdHandle >= 0)
        return;
    const int handle = crowd->AddObstacle();
    if (handle < 0)
        return;
    m_CrowdHandle = handle;
    CrowdObstacle* record = crowd->GetObstacle(handle);
    // A velocity reported before the obstacle joined is kept in m_Velocity. It is copied here
    // because WriteCrowdRecord covers only position and size.
    record->velocity[0] = m_Velocity.x;
    record->velocity[1] = m_Velocity.y;
    record->velocity[2] = m_Velocity.z;
    WriteCrowdRecord(true, true);
}

void NavMeshObstacle::RemoveCrowdObstacle()
{
    if (m_CrowdHandle < 0)
        return;
    if (NavMeshCrowd* crowd = Crowd())
        crowd->RemoveObstacle(m_CrowdHandle);
    m_CrowdHandle = -1;
}

void NavMeshObstacle::UpdateCarvingState()
{
    NavMeshCarving* carving = Carving();
    if (!carving)
        return;
    // The slot shows where the obstacle is now and m_Carve where it should be. When they agree,
    // nothing moves and only the flag below is set.
    if (m_Carve && m_CarvingSlot < 0)
    {
        carving->AddObstacle(*this, m_CarvingSlot);
        RemoveCrowdObstacle();
    }
    else if (!m_Carve && m_CarvingSlot >= 0)
    {
        carving->RemoveObstacle(m_CarvingSlot);
        m_CarvingSlot = -1;
        // The slot is already given back by now, so the obstacle returns to the crowd, provided
        // the world is playing and a mesh is loaded.
        AddCrowdObstacle();
    }
    m_ChangeFlags |= kMustCarve;
}

void NavMeshObstacle::ReattachAfterLoad()
{
    if (m_CrowdHandle < 0)
        AddCrowdObstacle();
    // The obstacle has not been cut out of the newly loaded mesh, so it must be carved however
    // little it moved.
    m_ChangeFlags |= kMustCarve;
}

void NavMeshObstacle::SnapshotForCarving(Matrix4x4f& outMatrix, Vector3f& outExtents)
{
    Transform* transform = GetTransformIfAny();
    const Vector3f extents = GetLocalExtents();
    if (transform)
    {
        // These values are the reference for NeedsCarving. They are taken together with the matrix
        // handed out, so later distances are measured from the shape that was actually carved.
        m_CarvePosition = transform->GetPosition();
        m_CarveRotation = transform->GetRotation();
        m_CarveScale = transform->GetLossyScale();
        outMatrix = transform->GetLocalToWorldMatrix();
    }
    else
    {
        m_CarvePosition = Vector3f(0, 0, 0);
        m_CarveRotation = Quaternionf::identity();
        m_CarveScale = Vector3f(1, 1, 1);
        outMatrix.SetIdentity();
    }
    m_CarveExtentLengthSquared = SqrMagnitude(extents);
    // From here on NeedsCarving answers false until a transform message, a mesh load or
    // UpdateCarvingState sets a flag again.
    m_ChangeFlags = 0;
    outExtents = extents;
}

bool NavMeshObstacle::NeedsCarving()
{
    if (m_ChangeFlags == 0)
        return false;
    if (m_ChangeFlags & kMustCarve)
        return true;
    Transform* transform = GetTransformIfAny();
    if (!transform)
        return false;
    // Squared values are compared to avoid square roots. A threshold of 0.5 becomes 0.25, so a
    // move of 0.6 (0.36) carves again and one of 0.4 (0.16) does not. Distance counts from the
    // last carve, so small steps add up; with threshold 0 the slightest move is enough.
    const float threshold = m_MoveThreshold * m_MoveThreshold;
    if ((m_ChangeFlags & kMoved) && SqrMagnitude(transform->GetPosition() - m_CarvePosition) > threshold)
        return true;
    if (m_ChangeFlags & kRotated)
    {
        const float angle = QuaternionAngle(m_CarveRotation, transform->GetRotation());
        // Angle times size estimates how far the outer parts swing. An angle value of 0.1 with
        // squared extent length 1 and scale (1, 1, 1), whose squared length is 3, gives 0.03,
        // which passes a threshold of 0.1 (squared 0.01).
        if (angle * angle * m_CarveExtentLengthSquared * SqrMagnitude(m_CarveScale) > threshold)
            return true;
    }
    if ((m_ChangeFlags & kScaled) &&
        m_CarveExtentLengthSquared * SqrMagnitude(m_CarveScale - transform->GetLossyScale()) > threshold)
        return true;
    // The flags stay set, so the next call measures again against the same snapshot.
    return false;
}

void NavMeshObstacle::OnTransformChanged(int flags)
{
    if (flags & kPositionChanged)
        m_ChangeFlags |= kMoved;
    if (flags & kRotationChanged)
        m_ChangeFlags |= kRotated;
    if (flags & kScaleChanged)
        m_ChangeFlags |= kScaled;
    // A rotation alone writes nothing, because the record's position, radius and height do not
    // depend on it; it matters only for carving.
    WriteCrowdRecord((flags & kPositionChanged) != 0, (flags & kScaleChanged) != 0);
}

void NavMeshObstacle::OnVelocityChanged(const Vector3f& velocity)
{
    // Stored even without a crowd record, so that AddCrowdObstacle can hand it over later.
    m_Velocity = velocity;
    NavMeshCrowd* crowd = Crowd();
    CrowdObstacle* record = (m_CrowdHandle >= 0 && crowd) ? crowd->GetObstacle(m_CrowdHandle) : nullptr;
    if (!record)
        return;
    record->velocity[0] = velocity.x;
    record->velocity[1] = velocity.y;
    record->velocity[2] = velocity.z;
}
