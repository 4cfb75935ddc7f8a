/*
 * Declares a component whose settings live in two places: fields that are saved with the object,
 * and the kit actor that simulates them. The actor may be absent, so setters store the value for a
 * later Create, while pose and velocity calls do nothing and their getters return neutral values.
 * Create and Release manage the actor together with the interpolation node and the place in the
 * manager's depth list.
 */
#pragma once
// The component that makes a game object's colliders move under the simulation. It owns one kit
// actor with a body: in the main scene while the game object is active in the hierarchy, in the
// inactive scene otherwise, so that velocity and sleep state survive deactivation.

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

struct InterpolationNode;
struct AnimatorMoveRecord;

namespace PhysicsKit
{
class Actor;
}

class Rigidbody : public Corva::Component
{
    CORVA_OBJECT_CLASS(Rigidbody, Corva::Component, 54)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    enum Interpolation
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2
    };

    Rigidbody(int memoryLabel, ObjectCreationMode mode);
    ~Rigidbody() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void SetSupportedMessageMask(int mask) override;
    void Deactivate(int operation) override;

    // Message subscriptions.
    static void InitClass();

    void Create(bool active);
    // Destroys the actor and cleans up its colliders; true has them created again with this body.
    void Release(bool reattachColliders);
    // Null until Create succeeds and after Release. Do not hold on to it: a change of scene
    // replaces the actor.
    PhysicsKit::Actor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }

    float GetMass() const;
    void SetMass(float mass);
    void UpdateMassFromShapes();
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetUseGravity(bool useGravity);
    bool GetUseGravity() const;
    void SetConstraints(int constraints);
    int GetConstraints() const { return m_Constraints; }
    void SetCollisionDetectionMode(int mode);
    // The wanted mode, which may differ from the applied one between a load and the setter call
    // that follows.
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetInterpolation(int interpolation);
    int GetInterpolation() const { return m_Interpolate; }

    Vector3f GetPosition() const;
    void SetPosition(const Vector3f& position);
    Quaternionf GetRotation() const;
    void SetRotation(const Quaternionf& rotation);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    void AddForce(const Vector3f& force, int mode = 0);
    void AddRelativeForce(const Vector3f& force, int mode = 0);
    void AddTorque(const Vector3f& torque, int mode = 0);
    void AddRelativeTorque(const Vector3f& torque, int mode = 0);
    bool IsSleeping() const;
    void SetPoseFromTransform();

    void TransformChanged(int changeMask);
    void ApplyRootMotion(AnimatorMoveRecord& record);
    void AddToDepthList();
    void UpdateInterpolationNode();
    InterpolationNode* GetInterpolationNode() const { return m_InterpolationNode; }
    // True while a kinematic body's move target comes from its transform.
    bool IsTransformDriven() const { return m_TransformDriven != 0; }
    ListNode<Rigidbody>& GetDepthListNode() { return m_DepthListNode; }

private:
    // False without an actor, whatever m_IsKinematic says.
    bool IsKinematicActor() const;

    ListNode<Rigidbody> m_DepthListNode;
    // Owned: created in Create and released in Release.
    PhysicsKit::Actor* m_Actor = nullptr;
    float m_Mass = 1.0f;
    float m_Drag = 0;
    float m_AngularDrag = 0.05f;
    bool m_InMainScene = false;
    bool m_AutomaticMass = true;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int m_Constraints = 0;
    int m_CollisionDetection = 0;
    // The mode last handed to the colliders. SetCollisionDetectionMode compares with it to decide
    // whether they need rebuilding.
    int m_AppliedCollisionDetection = 0;
    UInt8 m_Interpolate = 0;
    int m_TransformDriven = 0;
    // Owned; null unless interpolation is on and the actor is in the main scene.
    InterpolationNode* m_InterpolationNode = nullptr;
};
