#pragma once
// The base of the joint components: it ties the rigid body of its own game object to another body
// (m_ConnectedBody) or, without one, to a fixed point of the world, through one kit joint. It keeps
// the anchors and the axis, fills the descriptor fields every kind shares (the two actors, both
// sides' frames, break force and torque, the collision flag, the user data) and decides when the
// kit joint must be made again. A joint whose own game object has no Rigidbody holds no kit joint
// (a warning naming it at each attempt) and is made when a body appears (at the next OnAfterLoad).
// A joint whose values are not finite holds none either (an error naming it).

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/PPtr.h"

class Rigidbody;
class Transform;

namespace PhysicsKit
{
class Joint;
struct JointDesc;
} // namespace PhysicsKit

namespace Corva
{
class Joint : public Component
{
    CORVA_OBJECT_CLASS(Joint, Component, 57)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // ApplyChanges flags.
    enum
    {
        kChangeAxis = 1,
        kChangeAnchor = 2,
        kChangeBoth = 3
    };

    Joint(int memoryLabel, ObjectCreationMode mode);
    ~Joint() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void Deactivate(int operation) override;

    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool value);
    virtual void SetEnableCollision(bool value);
    virtual void GetGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    virtual void Create() = 0;
    virtual void ApplyChanges(int flags) = 0;

    void SetupDescriptor(PhysicsKit::JointDesc& desc, int ownSlot);
    void ComputeFrames(PhysicsKit::JointDesc& desc, int flags);
    Vector3f ComputeConnectedAnchor(bool autoConfigure);
    void DestroyJoint();

    PhysicsKit::Joint* GetKitJoint() const { return m_Joint; }
    // The broken-joint report's side: the kit releases the joint itself.
    void ForgetKitJoint() { m_Joint = nullptr; }

    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    float GetBreakForce() const { return m_BreakForce; }
    void SetBreakForce(float force) { m_BreakForce = force; }
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetBreakTorque(float torque) { m_BreakTorque = torque; }
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    void SetConnectedBody(PPtr<Rigidbody> body) { m_ConnectedBody = body; }

protected:
    // The own game object's first Rigidbody; without one the warning, and null.
    Rigidbody* FindOwnBody();
    // Whether desc can reach the kit; else the error naming the joint.
    bool CheckDescriptor(const PhysicsKit::JointDesc& desc);
    // Creation's last step: load into the live joint or make a new one in the main scene.
    void LoadOrCreate(PhysicsKit::JointDesc& desc);
    // The fixed, hinge and spring joints' ApplyChanges and SetEnableCollision over their kind's
    // descriptor.
    template <class Desc>
    void ApplyChangesWith(int flags);
    template <class Desc>
    void SetEnableCollisionWith(bool value);
    // Whether the live joint exists and simulates: creation starts from its descriptor then.
    bool KitJointSimulates() const;

    template <class TransferFunction>
    void TransferConnectedBody(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferHead(TransferFunction& transfer, bool withAxis);
    template <class TransferFunction>
    void TransferTail(TransferFunction& transfer);

    PhysicsKit::Joint* m_Joint = nullptr;
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_Anchor{0, 0, 0};
    Vector3f m_ConnectedAnchor{0, 0, 0};
    Vector3f m_Axis{1, 0, 0};
    bool m_FramesComputed = false;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision = false;
    PPtr<Rigidbody> m_ConnectedBody;
};
} // namespace Corva

// The members every kind of joint declares: its class record, its life and how it makes and
// updates its kit joint.
#define CORVA_JOINT_CLASS(Class, classID)                                                                 \
    CORVA_SERIALIZED_OBJECT_CLASS(Class, Joint, classID)                                                  \
    void SetEnableCollision(bool value) override;                                                         \
    void Create() override;                                                                               \
    void ApplyChanges(int flags) override;

// Degrees to the kit's radians: value / 360 x 2 x 3.1415927.
inline float JointDegreesToRadians(float degrees)
{
    return degrees / 360.0f * 2.0f * 3.1415927f;
}
