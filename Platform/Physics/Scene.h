#pragma once
// A scene: one soft-rigid world of the simulation library with the kit's 32 x 32 shape-group
// table, actor-group pair flags, materials and queries. One simulate() is one blocking step:
// stepSimulation(dt, 0), a single internal step of exactly dt, semi-implicit Euler (velocities
// from gravity and forces first, then positions from the new velocities); a step of 0 runs
// collision detection without integrating. fetchResults, flushStream and flushCaches exist for
// the callers' order and do nothing more. A scene that is never simulated keeps its actors as
// they are (the inactive scene).
//
// Sleeping: linear and angular thresholds are the square roots of SDK parameters 2 and 3, and a
// body below both for 0.4 s sleeps. The bounce threshold (parameter 4, negative) is the solver's
// restitution velocity threshold, the skin width (parameter 1) its allowed penetration, and the
// solver runs the largest iteration count of any actor for the whole world. Angular speed is
// clamped to parameter 7 every step.
//
// Layers: a shape's group picks a row of the group table. An actor's broad-phase group is the
// union of its shapes' groups; the overlap filter lets two objects meet when any pair of their
// groups collides, and the compound pair tests skip child pairs whose groups do not.
//
// Rays: the broad phase finds the candidate objects and each box, sphere or capsule is crossed in
// closed form. raycastAllShapes reports by increasing distance. Capsule sweeps use the library's
// convex sweep. Queries see poses set since the last step.
//
// Reports: after each step (and a step of 0) the manifolds of every pair are compared with the
// previous step's (ContactReporter.h) and the sinks are called before simulate() returns.

#include <vector>

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

class btSoftRigidDynamicsWorld;
class btBroadphaseInterface;
class btCollisionDispatcher;
class btConstraintSolver;
class btCollisionConfiguration;
struct btOverlapFilterCallback;
class btRigidBody;

namespace PhysicsKit
{
class SDK;
class Actor;
class Shape;
class Material;
class ContactReporter;
class Joint;
class UserNotify;
struct JointDesc;
class Cloth;
struct ClothDesc;

struct SceneDesc
{
    Vec3 gravity{0, 0, 0};
    float maxTimestep = 1.0f / 60.0f;
    int maxIterations = 8;
};

class Scene : public KitObject
{
public:
    Scene(SDK& sdk, const SceneDesc& desc);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SDK& getPhysicsSDK() const { return m_SDK; }
    void setGravity(const Vec3& gravity);
    Vec3 getGravity() const { return m_Gravity; }
    void setTiming(float maxTimestep, int maxIterations, bool fixedStepping);

    void simulate(float dt);
    void flushStream() {}
    bool fetchResults() { return true; }
    void flushCaches() {}

    // Null when a shape descriptor is not valid.
    Actor* createActor(const ActorDesc& desc);
    void releaseActor(Actor& actor);
    int getNbActors() const { return int(m_Actors.size()); }
    Actor* const* getActors() const { return m_Actors.data(); }
    int getNbStaticShapes() const;
    int getNbDynamicShapes() const;
    // Null (with an error) for a descriptor that is not valid or an actor of another scene.
    Joint* createJoint(const JointDesc& desc);
    void releaseJoint(Joint& joint);
    int getNbJoints() const { return int(m_Joints.size()); }
    Joint* const* getJoints() const { return m_Joints.data(); }
    // Null (with an error) for a descriptor that is not valid.
    Cloth* createCloth(const ClothDesc& desc);
    void releaseCloth(Cloth& cloth);
    int getNbCloths() const { return int(m_Cloths.size()); }
    Cloth* const* getCloths() const { return m_Cloths.data(); }

    // Index 0 exists from the start; new materials take the lowest free index.
    Material* createMaterial(const MaterialDesc& desc);
    void releaseMaterial(Material& material);
    Material* getMaterialFromIndex(uint16_t index) const;
    const MaterialDesc& GetMaterialDesc(uint16_t index) const;

    void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide);
    bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const;
    bool GroupsCollide(uint32_t groupBits1, uint32_t groupBits2) const;
    void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags);
    uint32_t getActorGroupPairFlags(uint16_t group1, uint16_t group2) const;

    // groups: a mask of shape groups; a shape answers when its group's bit is set.
    Shape* raycastClosestShape(const Ray& ray, ShapesType shapesType, RaycastHit& hit, uint32_t groups,
                               float maxDistance) const;
    int raycastAllShapes(const Ray& ray, RaycastReport& report, ShapesType shapesType, uint32_t groups,
                         float maxDistance) const;
    // A capsule from p0 to p1 swept by motion; true with the first hit.
    bool linearCapsuleSweep(const Vec3& p0, const Vec3& p1, float radius, const Vec3& motion, ShapesType shapesType,
                            uint32_t groups, SweepHit& hit) const;
    // Shapes whose world box overlaps bounds, at most maxShapes of them, in actor creation order.
    int overlapAABBShapes(const Bounds& bounds, ShapesType shapesType, int maxShapes, Shape** shapes,
                          uint32_t groups) const;

    // Report sinks, called inside simulate() on its thread; null removes one. The scene does not
    // own them.
    void setUserTriggerReport(UserTriggerReport* report) { m_TriggerReport = report; }
    UserTriggerReport* getUserTriggerReport() const { return m_TriggerReport; }
    void setUserContactReport(UserContactReport* report) { m_ContactReport = report; }
    UserContactReport* getUserContactReport() const { return m_ContactReport; }
    // Told of broken joints after each step.
    void setUserNotify(UserNotify* notify) { m_Notify = notify; }
    UserNotify* getUserNotify() const { return m_Notify; }

    // Kit internals.
    btSoftRigidDynamicsWorld& GetWorld() const { return *m_World; }
    uint64_t TakeSerial() { return m_NextSerial++; }
    // What the report pass remembers of an actor or shape goes with it.
    void ForgetActor(const Actor& actor);
    void ForgetShape(const Shape& shape);
    void PreTick(float dt);
    // The closest solid shape of another actor than except (its groups colliding with except's).
    bool RaycastExcept(const Ray& ray, float maxDistance, const Actor& except, RaycastHit& hit) const;
    // The static body a joint to the world is made against; its frame is the world's.
    btRigidBody& GetFixedBody();

private:
    // Actors whose broad-phase box (or a trigger's) the ray crosses, in creation order.
    void CollectCandidates(const Ray& ray, float maxDistance, std::vector<Actor*>& actors) const;
    bool ShapeAnswers(const Shape& shape, ShapesType shapesType, uint32_t groups) const;
    void SetupWorldParameters();
    void CheckJointBreaks(float dt);

    SDK& m_SDK;
    Vec3 m_Gravity;
    btCollisionConfiguration* m_Configuration = nullptr;
    btCollisionDispatcher* m_Dispatcher = nullptr;
    btBroadphaseInterface* m_Broadphase = nullptr;
    btConstraintSolver* m_Solver = nullptr;
    btSoftRigidDynamicsWorld* m_World = nullptr;
    btOverlapFilterCallback* m_Filter = nullptr;
    std::vector<Actor*> m_Actors;  // creation order
    std::vector<Material*> m_Materials;  // by index; null for a free index
    uint32_t m_GroupRows[32];  // row i: bit j set when groups i and j collide
    uint32_t m_PairFlags[32][32] = {};
    uint64_t m_NextSerial = 1;
    UserTriggerReport* m_TriggerReport = nullptr;
    UserContactReport* m_ContactReport = nullptr;
    ContactReporter* m_Reporter = nullptr;
    std::vector<Joint*> m_Joints;  // creation order
    std::vector<Cloth*> m_Cloths;  // creation order
    UserNotify* m_Notify = nullptr;
    btRigidBody* m_FixedBody = nullptr;
};
} // namespace PhysicsKit
