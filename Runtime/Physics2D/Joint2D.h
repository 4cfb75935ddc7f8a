#pragma once
// The base of the 2D joints: the Box2D joint that ties the Rigidbody2D of the joint's own game
// object to the connected Rigidbody2D (or to the world's ground body when none is set). The joint
// is built again from the settings whenever anything it depends on changes: enabling, loading,
// edits, a move of either body by a script.

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Physics2D/Physics2DClamp.h"

class b2Body;
class b2Joint;
struct b2JointDef;
class Rigidbody2D;

class Joint2D : public Behaviour
{
    CORVA_SERIALIZED_OBJECT_CLASS(Joint2D, Behaviour, 230)

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void Deactivate(int operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Builds this kind's Box2D joint; nothing when a body it needs is missing.
    virtual void CreateJoint() = 0;
    void ReCreate();
    // reset: forget what the joint keeps across rebuilds (the hinge's and slider's reference angle).
    virtual void DestroyJoint(bool reset);

    // Every joint attached to the body: rebuilt, or its Box2D joint destroyed (before the body).
    static void ReCreateJointsOf(b2Body& body);
    static void DestroyJointsOf(b2Body& body, bool reset);

    b2Joint* GetJoint() const { return m_Joint; }
    PPtr<Rigidbody2D> GetConnectedBody() const { return m_ConnectedRigidBody; }
    void SetConnectedBody(PPtr<Rigidbody2D> body);
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide);

protected:
    // A file's value into [lower, upper]: below the lower bound (not NaN) the lower bound, else
    // min(value, upper), so NaN becomes the upper bound.
    static float ClampSetting(float value, float lower, float upper) { return ClampPhysics2DSetting(value, lower, upper); }

    // The joint's game object is active and the connected body's (when one is set) too.
    bool CanCreate() const;
    // Body A (created when missing), body B (the connected body's, created when missing, else the
    // ground body); false when there is no body A or both are the same body (warned about).
    bool PrepareBodies(b2Body*& bodyA, b2Body*& bodyB);
    // The common definition fields, then the world's joint; both bodies woken.
    void CreateJointCommon(b2JointDef& def, b2Body* bodyA, b2Body* bodyB);

private:
    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_CollideConnected = false;
    b2Joint* m_Joint = nullptr;
};
