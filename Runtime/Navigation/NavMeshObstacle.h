#pragma once
// A moving or standing cylinder agents keep out of. Without carving it is a crowd obstacle whose
// record follows the Transform and the velocity a rigid body reports; with carving it is cut out
// of the navigation mesh, and the snapshot of its last carve decides when it has moved far enough
// to be carved again.

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

class Matrix4x4f;
class Transform;

class NavMeshObstacle : public Behaviour
{
    CORVA_OBJECT_CLASS(NavMeshObstacle, Behaviour, 208)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    enum ChangeFlags
    {
        kMoved = 1,
        kRotated = 2,
        kScaled = 4,
        kMustCarve = 8,
    };

    NavMeshObstacle(int memoryLabel, ObjectCreationMode mode);
    ~NavMeshObstacle() override;

    int GetSupportedMessageMask() const override { return kSupportsVelocityChanged; }
    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void ResetWithContext() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();

    void SetRadius(float value);
    void SetHeight(float value);
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    float GetMoveThreshold() const { return m_MoveThreshold; }
    void SetMoveThreshold(float value) { m_MoveThreshold = value; }
    bool GetCarve() const { return m_Carve; }
    // Takes effect through UpdateCarvingState (as a load does).
    void SetCarve(bool carve) { m_Carve = carve; }

    // (radius × max(|s.x|, |s.z|), height × |s.y|, radius × max(|s.x|, |s.z|)) for the lossy scale s.
    Vector3f GetScaledSize();
    // The local bounds' extents, else (radius, height, radius).
    Vector3f GetLocalExtents();

    void AddCrowdObstacle();
    void RemoveCrowdObstacle();
    void UpdateCarvingState();
    void ReattachAfterLoad();
    void SnapshotForCarving(Matrix4x4f& outMatrix, Vector3f& outExtents);
    bool NeedsCarving();

    void OnTransformChanged(int flags);
    void OnVelocityChanged(const Vector3f& velocity);

    int GetCrowdHandle() const { return m_CrowdHandle; }
    int& GetManagerIndex() { return m_ManagerIndex; }
    int& GetCarvingSlot() { return m_CarvingSlot; }
    UInt32 GetChangeFlags() const { return m_ChangeFlags; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

private:
    Transform* GetTransformIfAny();
    void WriteCrowdRecord(bool position, bool size);

    SInt32 m_ManagerIndex = -1;
    SInt32 m_CrowdHandle = -1;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    Vector3f m_Velocity{0, 0, 0};
    float m_MoveThreshold = 0.0f;
    Vector3f m_CarvePosition{0, 0, 0};
    Quaternionf m_CarveRotation{0, 0, 0, 0};
    Vector3f m_CarveScale{0, 0, 0};
    float m_CarveExtentLengthSquared = 0.0f;
    UInt32 m_ChangeFlags = kMustCarve;
    SInt32 m_CarvingSlot = -1;
    bool m_Carve = false;
};
