#pragma once
// An actor of a scene: static (no body) or dynamic. Its pose is the body frame the engine sees;
// the simulation library's centre-of-mass frame stays inside. Mass from shapes shares the total
// mass among the non-trigger shapes by volume. Frozen axes become the library's linear and
// angular factors. A kinematic target (move*) is reached in the next step. Damping is the kit's:
// each step v <- v * max(0, 1 - d * dt), the library's own damping stays 0.

#include <vector>

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

class btRigidBody;
class btCompoundShape;

namespace PhysicsKit
{
class Scene;
class Shape;

class Actor : public KitObject
{
public:
    Actor(Scene& scene, const ActorDesc& desc);
    ~Actor();
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    void* userData = nullptr;

    Scene& getScene() const { return m_Scene; }
    bool isDynamic() const { return m_Dynamic; }

    int getNbShapes() const { return int(m_Shapes.size()); }
    Shape* const* getShapes() const { return m_Shapes.data(); }
    // Null when the descriptor is not valid.
    Shape* createShape(const ShapeDesc& desc);
    void releaseShape(Shape& shape);

    void setGlobalPose(const Pose& pose);
    void setGlobalPosition(const Vec3& position);
    void setGlobalOrientationQuat(const Quat& rotation);
    Pose getGlobalPose() const;
    Vec3 getGlobalPosition() const { return getGlobalPose().position; }
    Quat getGlobalOrientationQuat() const { return getGlobalPose().rotation; }
    // Kinematic targets.
    void moveGlobalPose(const Pose& pose);
    void moveGlobalPosition(const Vec3& position);
    void moveGlobalOrientationQuat(const Quat& rotation);

    void setLinearVelocity(const Vec3& velocity);
    void setAngularVelocity(const Vec3& velocity);
    Vec3 getLinearVelocity() const;
    Vec3 getAngularVelocity() const;
    // Vectors that are not finite are refused, here and in every setter below.
    // mode 0 force, 1 impulse, 2 velocity change, 3 acceleration (the kit's numbering).
    void addForce(const Vec3& force, int mode = 0, bool wakeUp = true);
    void addLocalForce(const Vec3& force, int mode = 0, bool wakeUp = true);
    void addTorque(const Vec3& torque, int mode = 0, bool wakeUp = true);
    void addLocalTorque(const Vec3& torque, int mode = 0, bool wakeUp = true);

    float getMass() const { return m_Mass; }
    void setMass(float mass);
    void updateMassFromShapes(float density, float totalMass);
    void setCMassOffsetLocalPosition(const Vec3& position);
    Vec3 getCMassLocalPosition() const;
    void setMassSpaceInertiaTensor(const Vec3& inertia);
    Vec3 getMassSpaceInertiaTensor() const { return m_Inertia; }

    // Damping below 0 or not finite is refused.
    void setLinearDamping(float damping)
    {
        if (damping >= 0 && damping < 3.4e38f)
            m_LinearDamping = damping;
    }
    float getLinearDamping() const { return m_LinearDamping; }
    void setAngularDamping(float damping)
    {
        if (damping >= 0 && damping < 3.4e38f)
            m_AngularDamping = damping;
    }
    float getAngularDamping() const { return m_AngularDamping; }

    void raiseBodyFlag(uint32_t flag);
    void clearBodyFlag(uint32_t flag);
    bool readBodyFlag(uint32_t flag) const { return (m_BodyFlags & flag) != 0; }

    bool isSleeping() const;
    void wakeUp(float wakeCounter = 0.39999998f);
    void putToSleep();
    void setGroup(uint16_t group) { m_Group = group; }
    uint16_t getGroup() const { return m_Group; }
    void setSolverIterationCount(int count) { m_SolverIterations = count; }
    int getSolverIterationCount() const { return m_SolverIterations; }
    void saveBodyToDesc(BodyDesc& desc) const;

    // Kit internals.
    btRigidBody* GetBulletBody() const { return m_Body; }
    // The library body's frame in the actor's: joints build their frames on it.
    const Pose& GetCenterOfMassFrame() const { return m_CenterOfMass; }
    uint64_t GetSerial() const { return m_Serial; }
    void SetSerial(uint64_t serial) { m_Serial = serial; }
    void ApplyPendingTarget();
    void PreStep(float dt, float maxAngularVelocity);
    // A force at a world point for the coming step (ignored on static and kinematic actors).
    void AddForceAtPosition(const Vec3& force, const Vec3& point);
    Vec3 GetPointVelocity(const Vec3& point) const;
    // Each wheel's ray, spring and tire forces, before the step integrates.
    void UpdateWheels(float dt);
    void SyncTriggers();
    void RefreshBroadphase();
    uint32_t GetGroupBits() const;
    // Takes the shape out of the world, rebuilds its geometry when asked, and puts it back.
    void ShapeChanged(Shape& shape, bool geometry);
    // A trigger shape's geometry changed in place: its contacts are dropped and its box in the
    // broad phase refitted, as taking it out and putting it back would leave them.
    void TriggerResized(Shape& shape);
    void UpdateSleepThresholds(float linear, float angular);
    void UpdateContinuousCollision(bool enabled);

private:
    void AttachShape(Shape& shape);
    void DetachShape(Shape& shape);
    void ApplyMassProperties();
    void ApplyFactors();
    void SetCenterOfMassFrame(const Pose& frame);
    void SetBodyPose(const Pose& pose, bool teleport);

    Scene& m_Scene;
    bool m_Dynamic;
    btRigidBody* m_Body = nullptr;
    btCompoundShape* m_Compound = nullptr;
    std::vector<Shape*> m_Shapes;
    Pose m_CenterOfMass;  // in the body frame
    float m_Mass = 0;
    Vec3 m_Inertia;
    float m_LinearDamping = 0;
    float m_AngularDamping = 0;
    uint32_t m_BodyFlags = 0;
    uint16_t m_Group = 0;
    int m_SolverIterations = 4;
    uint64_t m_Serial = 0;
    bool m_HasTarget = false;
    Pose m_Target;
};
} // namespace PhysicsKit
