#pragma once
// The component that makes a game object a moving body of the 2D world. It owns one Box2D body
// and keeps it in step with its transform both ways: transform edits move the body, the fixed
// step writes the body back. Its mass follows its own rule rather than the fixtures' densities:
// the stored mass, spread over the counted (non-trigger) fixtures' shapes.

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

class b2Body;
struct AnimatorMoveRecord;

class Rigidbody2D : public Corva::Component
{
    CORVA_OBJECT_CLASS(Rigidbody2D, Corva::Component, 50)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    enum Interpolation : UInt8
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2
    };
    enum SleepingMode : UInt8
    {
        kNeverSleep = 0,
        kStartAwake = 1,
        kStartAsleep = 2
    };

    Rigidbody2D(int memoryLabel, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    // The clamps of this class's own fields, run too as a file is read: without the component's
    // check, which would load the game object in the middle of the read.
    void ClampFields();
    void ResetToDefaults() override;
    void Deactivate(int operation) override;

    static void InitClass();

    b2Body* CreateBody();
    void DestroyBody(int operation);
    b2Body* GetBody() const { return m_Body; }

    // Box2D recomputed (or is to recompute) the body's mass from densities: put the rule's back.
    void ResetMassData();

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetLinearDrag() const { return m_LinearDrag; }
    float GetAngularDrag() const { return m_AngularDrag; }
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool GetFixedAngle() const { return m_FixedAngle; }
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    UInt8 GetInterpolation() const { return m_Interpolate; }
    UInt8 GetSleepingMode() const { return m_SleepingMode; }
    void SetSleepingMode(UInt8 mode);
    UInt8 GetCollisionDetection() const { return m_CollisionDetection; }

    Vector2f GetVelocity() const;
    // Degrees per second.
    float GetAngularVelocity() const;
    void AddForce(const Vector2f& force, bool impulse);
    // To the angle (radians) in exactly one fixed step.
    void MoveRotation(float angle);
    void FinishAngularOverride();
    bool IsAngularOverridePending() const { return m_AngularOverridePending; }
    void ResetBodyPose();

    void OnTransformChanged(int flags);
    void OnAnimatorMove2D(AnimatorMoveRecord& move);

    // The body of the game object, else of its nearest ancestor, skipping ignore and bodies of
    // inactive game objects.
    static Rigidbody2D* FindRigidbody2D(Corva::GameObject& gameObject, const Rigidbody2D* ignore);

    // What the 2D module's passes keep per body, all in world space.
    struct Pose
    {
        Vector3f previousPosition{0, 0, 0};
        Quaternionf previousRotation{0, 0, 0, 1};
        Vector3f writtenPosition{0, 0, 0};
        Quaternionf writtenRotation{0, 0, 0, 1};
        Vector3f currentPosition{0, 0, 0};
        Quaternionf currentRotation{0, 0, 0, 1};
        bool isWritingTransform = false;
        bool hasPreviousPose = false;
    };
    Pose& GetPose() { return m_Pose; }
    ListNode<Rigidbody2D>& GetDepthNode() { return m_DepthNode; }
    ListNode<Rigidbody2D>& GetInterpolationNode() { return m_InterpolationNode; }

private:
    void ApplyMassRule();
    void StorePoseFromTransform();

    float m_Mass = 1;
    float m_LinearDrag = 0;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1;
    bool m_FixedAngle = false;
    bool m_IsKinematic = false;
    UInt8 m_Interpolate = kNoInterpolation;
    UInt8 m_SleepingMode = kStartAwake;
    UInt8 m_CollisionDetection = 0;

    b2Body* m_Body = nullptr;
    ListNode<Rigidbody2D> m_DepthNode;
    ListNode<Rigidbody2D> m_InterpolationNode;
    Pose m_Pose;
    bool m_AngularOverridePending = false;
    float m_SavedAngularVelocity = 0;
};
