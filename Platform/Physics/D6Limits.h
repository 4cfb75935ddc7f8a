#pragma once
// The limits of a six-axis joint that the library's six-axis constraint cannot give as the kit
// gives them, as a constraint of the kit's own beside it:
// - The linear limit is one distance over the limited linear axes: a sphere when all three are
//   limited, a circle for two, a segment for one (the library's box would reach its corners).
// - Hard limits (spring 0) bounce with their restitution: a limit met at approach speed u sends
//   the joint back at restitution x u (below the SDK's bounce threshold, not at all). The rows
//   are speculative: a joint approaching a limit may close at most the gap within a step, so the
//   bounce starts at the limit, never behind it.
// - Soft limits (spring > 0) hold no row: past the limit a spring force (torque) of
//   spring x excess plus damping x the speed away from the limit pulls the joint back.
// - The angles are the library constraint's own, in the rotation order the joint chose, so that
//   the middle axis of that order (the one that cannot pass +-90 degrees) is the one with the
//   smallest range.
// - Projection (after the step): a joint whose anchors stand more than the projection distance
//   from where its locked and limited linear axes allow is moved there in one go, the own body
//   when it is dynamic, else the connected one; mode 1 also turns it back when its angles stand
//   more than the projection angle outside their locks and limits, mode 2 only moves it.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "Platform/Physics/Joint.h"

namespace PhysicsKit
{
// The rotation order whose middle axis has the smallest range (kept at x, y, z while swing 1
// stays within +-90 degrees).
RotateOrder ChooseRotateOrder(const D6JointDesc& desc);
// The angles of an orientation in the order, as the library's constraint measures them.
btVector3 EulerAngles(RotateOrder order, const btMatrix3x3& rotation);

class D6Limits : public btTypedConstraint
{
public:
    // Body a is the library's first (side 1), b its second (side 0), framed as in six.
    D6Limits(btRigidBody& a, btRigidBody& b, btGeneric6DofSpring2Constraint& six, const D6JointDesc& desc,
             float bounceThreshold);

    // Whether the joint has anything for this constraint to hold (hard limits).
    bool HasRows() const;
    void SetStep(float dt) { m_Dt = dt; }
    void ApplySoftLimits();
    // The new centre-of-mass transform of the moved body (b when moveB, else a); false when the
    // joint stands within its projection distance and angle.
    bool Project(int mode, float distance, float angle, bool moveB, btTransform& moved);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    struct Row
    {
        btVector3 linearA, angularA, linearB, angularB;
        float gap;          // >= 0 inside the limit
        float restitution;  // of the limit met
    };
    // The joint's frames in the world from the bodies' current transforms.
    void Frames(const btTransform& a, const btTransform& b);
    float GapRate(const Row& row) const;
    void CollectRows();
    void LinearOffset(btVector3& local, btVector3& limited) const;

    btGeneric6DofSpring2Constraint& m_Six;
    D6JointDesc m_Desc;
    float m_BounceThreshold;
    float m_Dt = 1.0f / 60;
    bool m_LinearLimited[3] = {false, false, false};
    bool m_LinearHard = false, m_LinearSoft = false;
    // Angular axes 0 (twist, x), 1 (swing 1, y), 2 (swing 2, z): the range and its limits.
    float m_Low[3] = {0, 0, 0}, m_High[3] = {0, 0, 0};
    const JointLimitSoftDesc* m_LowLimit[3] = {nullptr, nullptr, nullptr};
    const JointLimitSoftDesc* m_HighLimit[3] = {nullptr, nullptr, nullptr};
    int m_Motion[6] = {0, 0, 0, 0, 0, 0};
    btTransform m_FrameA, m_FrameB;  // world frames of the last measure
    btVector3 m_Angles;
    Row m_Rows[4];
    int m_RowCount = 0;
};
} // namespace PhysicsKit
