#pragma once
// The component that walks its game object on the navigation mesh: it owns one crowd agent,
// turns its settings into crowd parameters, forwards moves of its Transform to the crowd, takes
// destinations, decides each frame whether it has arrived or must replan, and writes the crowd's
// position and heading back into the Transform.

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Navigation/Crowd/CrowdAgentParams.h"

class NavMeshAgent : public Behaviour
{
    CORVA_OBJECT_CLASS(NavMeshAgent, Behaviour, 195)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    enum StateFlags
    {
        kWithinStoppingDistance = 4,
        kDestinationRequested = 32,
    };

    NavMeshAgent(int memoryLabel, ObjectCreationMode mode);
    ~NavMeshAgent() override;

    int GetSupportedMessageMask() const override { return kSupportsTransformChanged; }
    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void ResetWithContext() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();

    void CreateCrowdAgent();
    void RemoveCrowdAgent();
    void ReplaceOrCreate();
    void ReplaceOnMesh();
    bool SetDestination(const Vector3f& target);
    float GetRemainingDistance();
    void SetBaseOffset(float value);
    void UpdateCrowdParameters();
    CrowdAgentParams BuildCrowdParams();
    void UpdateState();
    void SyncTransform(float deltaTime);
    void OnTransformChanged(int flags);

    bool IsOnOffMeshLink() const;
    bool HasPath() const;
    bool IsPathValid() const;
    bool IsPathPartial() const;
    bool IsPathStale() const;

    int GetCrowdHandle() const { return m_CrowdHandle; }
    int& GetManagerIndex() { return m_ManagerIndex; }
    UInt32 GetTargetPolygon() const { return m_TargetPolygon; }
    Vector3f GetDestination() const { return m_Destination; }
    Vector3f GetRequestedDestination() const { return m_RequestedDestination; }
    float GetYaw() const { return m_Yaw; }
    void SetYaw(float yaw) { m_Yaw = yaw; }
    UInt8 GetStateFlags() const { return m_StateFlags; }

    // The serialized settings, open to the tests and the bundle tool.
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_BaseOffset = 0.0f;
    float m_Speed = 3.5f;
    float m_AngularSpeed = 120.0f;
    float m_Acceleration = 8.0f;
    float m_StoppingDistance = 0.0f;
    SInt32 m_ObstacleAvoidanceType = 4;
    UInt32 m_WalkableMask = 0xFFFFFFFFu;
    SInt32 avoidancePriority = 50;
    bool m_AutoTraverseOffMeshLink = true;
    bool m_AutoBraking = true;
    bool m_AutoRepath = true;

private:
    Vector3f FeetWorldPoint();
    void UpdateRotation(float deltaTime);

    Vector3f m_Destination;
    Vector3f m_RequestedDestination;
    float m_Yaw;
    SInt32 m_CrowdHandle = -1;
    SInt32 m_ManagerIndex = -1;
    UInt32 m_TargetPolygon = 0xFFFFFFFFu;
    UInt8 m_StateFlags = 0;
};
