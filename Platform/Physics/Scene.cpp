/*
 * Runs one simulated world on Bullet: it owns the actors, joints, cloths and materials, steps
 * them, and answers ray, sweep and box queries. Each simulate() copies the SDK's parameters into
 * Bullet, applies pending targets, steps once (Bullet calls back into PreTick), then handles joint
 * breaks, triggers and reports. A symmetric 32-by-32 group table decides what may collide; it is
 * consulted when the broad phase forms a pair and again before the near phase. Ray and box queries
 * gather candidate actors from the broad phase, put them in creation order, and then test their
 * shapes one by one.
 */
#include "Platform/Physics/Scene.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/BulletMath.h"
#include "Platform/Physics/Cloth.h"
#include "Platform/Physics/ContactReporter.h"
#include "Platform/Physics/Joint.h"
#include "Platform/Physics/Material.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/ShapeGeometry.h"

namespace PhysicsKit
{
namespace
{
// Stored as the user index of a collision object, and tells what its user pointer holds: an Actor
// or, for a trigger, a Shape. Reading the index first is what makes the casts in this file valid.
enum
{
    kObjectActor = 0,
    kObjectTrigger = 1
};

Actor* ActorOf(const btCollisionObject* object)
{
    if (!object)
        return nullptr;
    if (object->getUserIndex() == kObjectTrigger)
        return &static_cast<Shape*>(object->getUserPointer())->getActor();
    return static_cast<Actor*>(object->getUserPointer());
}

// Whether two broad-phase objects may meet: not a trigger and its own actor, not two triggers,
// and some pair of their groups collides.
bool ObjectsMayMeet(const btCollisionObject* a, int groupsA, const btCollisionObject* b, int groupsB)
{
    Actor* actorA = ActorOf(a);
    Actor* actorB = ActorOf(b);
    // An object without an actor behind it is not subject to the group table and may meet
    // anything.
    if (!actorA || !actorB)
        return true;
    if (actorA == actorB)
        return false;
    if (a->getUserIndex() == kObjectTrigger && b->getUserIndex() == kObjectTrigger)
        return false;
    return actorA->getScene().GroupsCollide(uint32_t(groupsA), uint32_t(groupsB));
}

// Replaces Bullet's default group-and-mask test. The proxy's filter group holds one bit for each
// kit group present on the object, and the filter mask is not looked at.
struct GroupTableFilter : public btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        return ObjectsMayMeet(static_cast<const btCollisionObject*>(p0->m_clientObject), p0->m_collisionFilterGroup,
                              static_cast<const btCollisionObject*>(p1->m_clientObject), p1->m_collisionFilterGroup);
    }
};

// Pairs found before a group-table or shape change stay in the pair cache: the same test again
// before the near phase keeps them apart.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    if (!ObjectsMayMeet(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                        pair.m_pProxy0->m_collisionFilterGroup,
                        static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject),
                        pair.m_pProxy1->m_collisionFilterGroup))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PreTickCallback(btDynamicsWorld* world, btScalar dt)
{
    static_cast<Scene*>(world->getWorldUserInfo())->PreTick(dt);
}

// Gathers the actors behind broad-phase proxies. One actor can own several proxies, its body and
// its triggers, so the raw list may contain duplicates until Finish is called.
struct CandidateCollector
{
    std::vector<Actor*>* actors;
    void Add(const btBroadphaseProxy* proxy)
    {
        if (Actor* actor = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
            actors->push_back(actor);
    }
    // Sorting by serial makes results independent of the order in which the broad phase walks its
    // tree, and puts duplicates side by side for std::unique. Serials 7, 3, 7 become 3, 7.
    void Finish()
    {
        std::sort(actors->begin(), actors->end(),
                  [](const Actor* a, const Actor* b) { return a->GetSerial() < b->GetSerial(); });
        actors->erase(std::unique(actors->begin(), actors->end()), actors->end());
    }
};

struct RayCandidates : public btBroadphaseRayCallback
{
    CandidateCollector collector;
    bool process(const btBroadphaseProxy* proxy) override
    {
        collector.Add(proxy);
        return true;
    }
};

struct BoxCandidates : public btBroadphaseAabbCallback
{
    CandidateCollector collector;
    bool process(const btBroadphaseProxy* proxy) override
    {
        collector.Add(proxy);
        return true;
    }
};

bool BoundsOverlap(const Bounds& a, const Bounds& b)
{
    // The comparisons are inclusive, so boxes that merely touch count as overlapping.
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
           a.min.z <= b.max.z && a.max.z >= b.min.z;
}
} // namespace

Scene::Scene(SDK& sdk, const SceneDesc& desc) : m_SDK(sdk), m_Gravity(desc.gravity)
{
    m_Configuration = new btSoftBodyRigidBodyCollisionConfiguration();
    m_Dispatcher = new btCollisionDispatcher(m_Configuration);
    // Pairs that are already cached go through the group test again here, so a table change takes
    // effect without rebuilding the pair cache.
    m_Dispatcher->setNearCallback(&NearCallback);
    // Triangle meshes of moving bodies.
    btGImpactCollisionAlgorithm::registerAlgorithm(m_Dispatcher);
    m_Broadphase = new btDbvtBroadphase();
    m_Solver = new btSequentialImpulseConstraintSolver();
    m_World = new btSoftRigidDynamicsWorld(m_Dispatcher, m_Broadphase, m_Solver, m_Configuration);
    m_World->setGravity(ToBt(m_Gravity));
    // Soft bodies read their gravity from the world info, not from the world's own setting, so
    // both are kept equal, here and in setGravity.
    m_World->getWorldInfo().m_gravity = ToBt(m_Gravity);
    // The last argument selects the call before each internal step. Passing this stores the scene
    // as the world's user info, from which PreTickCallback recovers it.
    m_World->setInternalTickCallback(&PreTickCallback, this, true);
    m_Reporter = new ContactReporter(*this);
    m_Filter = new GroupTableFilter();
    m_Broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_Filter);
    // All bits set: every group collides with every other until setGroupCollisionFlag clears a
    // pair.
    for (uint32_t& row : m_GroupRows)
        row = 0xFFFFFFFFu;
    MaterialDesc defaults;
    defaults.dynamicFriction = 0.5f;
    defaults.staticFriction = 0.5f;
    // Index 0 is the fallback in GetMaterialDesc, so it has to exist before a shape can ask for a
    // material.
    m_Materials.push_back(new Material(*this, 0, defaults));
}

Scene::~Scene()
{
    // Order matters: joints and cloths go before the actors they may refer to, and actors go while
    // the reporter, materials and world still exist. The world is then deleted before the solver,
    // broad phase, dispatcher and configuration it was built from, and the filter outlives the
    // pair cache that points to it.
    for (Joint* joint : m_Joints)
        delete joint;
    m_Joints.clear();
    for (Cloth* cloth : m_Cloths)
        delete cloth;
    m_Cloths.clear();
    while (!m_Actors.empty())
    {
        delete m_Actors.back();
        m_Actors.pop_back();
    }
    for (Material* material : m_Materials)
        delete material;
    delete m_Reporter;
    delete m_World;
    delete m_Solver;
    delete m_Broadphase;
    delete m_Dispatcher;
    delete m_Configuration;
    delete static_cast<GroupTableFilter*>(m_Filter);
    delete m_FixedBody;
}

btRigidBody& Scene::GetFixedBody()
{
    // Made on first request and shared by later callers. Mass 0 makes it static for Bullet, so
    // constraints cannot move it.
    if (!m_FixedBody)
    {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
        m_FixedBody = new btRigidBody(info);
    }
    return *m_FixedBody;
}

Joint* Scene::createJoint(const JointDesc& desc)
{
    bool ownActors = true;
    for (Actor* actor : desc.actor)
    {
        // Null entries are accepted by this check; only an actor of another scene makes the
        // descriptor fail here.
        if (actor && &actor->getScene() != this)
            ownActors = false;
    }
    if (!ownActors || !Joint::IsValid(desc))
    {
        m_SDK.ReportError(OutputStream::kErrorInvalidParameter, "createJoint: the joint descriptor is not valid",
                          __FILE__, __LINE__);
        return nullptr;
    }
    Joint* joint = new Joint(*this, desc);
    m_Joints.push_back(joint);
    return joint;
}

Cloth* Scene::createCloth(const ClothDesc& desc)
{
    if (!desc.IsValid())
    {
        m_SDK.ReportError(OutputStream::kErrorInvalidParameter, "createCloth: the cloth descriptor is not valid",
                          __FILE__, __LINE__);
        return nullptr;
    }
    Cloth* cloth = new Cloth(*this, desc);
    m_Cloths.push_back(cloth);
    return cloth;
}

void Scene::releaseCloth(Cloth& cloth)
{
    // The list is searched by address first, so a cloth this scene does not hold is ignored.
    auto it = std::find(m_Cloths.begin(), m_Cloths.end(), &cloth);
    if (it == m_Cloths.end())
        return;
    m_Cloths.erase(it);
    delete &cloth;
}

void Scene::releaseJoint(Joint& joint)
{
    auto it = std::find(m_Joints.begin(), m_Joints.end(), &joint);
    if (it == m_Joints.end())
        return;
    m_Joints.erase(it);
    delete &joint;
}

void Scene::CheckJointBreaks(float dt)
{
    // Indexed: a sink answering true removes the joint from the list.
    for (size_t i = 0; i < m_Joints.size();)
    {
        Joint* joint = m_Joints[i];
        // A negative value means the joint holds; 0 or more means it broke, and the value is
        // passed on to the sink.
        float exceeded = joint->CheckBreak(dt);
        if (exceeded < 0)
        {
            ++i;
            continue;
        }
        // Detached before the sink is told, so the joint is out of action by the time user code
        // sees it. Without a sink, or when the sink answers false, the detached joint stays in the
        // list until it is released.
        joint->Detach();
        if (m_Notify && m_Notify->onJointBreak(exceeded, *joint))
        {
            // The index is not advanced, because the next joint moves into this slot: erasing
            // index 1 of A, B, C leaves C at index 1.
            m_Joints.erase(m_Joints.begin() + long(i));
            delete joint;
            continue;
        }
        ++i;
    }
}

void Scene::setGravity(const Vec3& gravity)
{
    m_Gravity = gravity;
    m_World->setGravity(ToBt(gravity));
    m_World->getWorldInfo().m_gravity = ToBt(gravity);
}

void Scene::setTiming(float, int, bool)
{
    // Every simulate() is one step of the given time: nothing to keep.
}

// Runs at the start of each simulate(), so parameter, gravity and body-flag changes take effect at
// the next step without being pushed from their setters.
void Scene::SetupWorldParameters()
{
    btContactSolverInfo& solver = m_World->getSolverInfo();
    int iterations = 1;
    for (const Actor* actor : m_Actors)
    {
        // Bullet has one iteration count for the whole world, so the most demanding dynamic actor
        // sets it: counts of 4 and 8 give 8, and a scene without dynamic actors gets 1.
        if (actor->isDynamic())
            iterations = std::max(iterations, actor->getSolverIterationCount());
    }
    solver.m_numIterations = iterations;
    // The parameter may be given as a negative velocity, while Bullet compares against a positive
    // speed: -2 becomes 2.
    solver.m_restitutionVelocityThreshold = std::fabs(m_SDK.getParameter(kParamBounceThreshold));
    solver.m_linearSlop = std::max(0.0f, m_SDK.getParameter(kParamSkinWidth));
    // Negative input is clamped to 0 before the root, which would otherwise yield NaN.
    float sleepLinear = std::sqrt(std::max(0.0f, m_SDK.getParameter(kParamSleepLinearVelocitySquared)));
    float sleepAngular = std::sqrt(std::max(0.0f, m_SDK.getParameter(kParamSleepAngularVelocitySquared)));
    bool continuous = m_SDK.getParameter(kParamContinuousCollision) != 0;
    btVector3 gravity = ToBt(m_Gravity);
    for (Actor* actor : m_Actors)
    {
        if (!actor->isDynamic())
            continue;
        actor->UpdateSleepThresholds(sleepLinear, sleepAngular);
        actor->UpdateContinuousCollision(continuous);
        btRigidBody* body = actor->GetBulletBody();
        // Set per body, since Bullet's world gravity is otherwise given to each body alike.
        // Reading the flag every time lets it be switched between steps.
        body->setGravity(actor->readBodyFlag(kBodyDisableGravity) ? btVector3(0, 0, 0) : gravity);
    }
}

void Scene::simulate(float dt)
{
    // Written as a negated comparison so that NaN is refused too; isfinite then catches infinity.
    if (!(dt >= 0) || !std::isfinite(dt))
    {
        m_SDK.ReportError(OutputStream::kErrorInvalidParameter, "simulate: the time step is not a finite value >= 0",
                          __FILE__, __LINE__);
        return;
    }
    SetupWorldParameters();
    for (Actor* actor : m_Actors)
        actor->ApplyPendingTarget();
    if (dt > 0)
    {
        // With 0 as the maximum number of substeps, Bullet takes a single step of length dt
        // instead of splitting it into fixed steps, so PreTick sees the caller's dt.
        m_World->stepSimulation(dt, 0);
        for (Cloth* cloth : m_Cloths)
            cloth->PostStep();
        // Breaks are settled before projection, so joints the sink has given up are already
        // deleted and out of the list when Project runs.
        CheckJointBreaks(dt);
        for (Joint* joint : m_Joints)
            joint->Project();
    }
    else
        m_World->performDiscreteCollisionDetection();
    for (Actor* actor : m_Actors)
    {
        if (actor->isDynamic())
            actor->SyncTriggers();
    }
    // Comes last, after bodies have moved and triggers are synchronised. The reporter is skipped
    // altogether when neither sink is set.
    if (m_TriggerReport || m_ContactReport)
        m_Reporter->Run(*m_Dispatcher, dt, m_TriggerReport, m_ContactReport);
}

void Scene::ForgetActor(const Actor& actor)
{
    // Tells the reporter to drop the actor, so that it does not keep a pointer to something about
    // to disappear.
    if (m_Reporter)
        m_Reporter->ForgetActor(actor);
}

void Scene::ForgetShape(const Shape& shape)
{
    if (m_Reporter)
        m_Reporter->ForgetShape(shape);
}

// Called by Bullet from inside stepSimulation. The separate loops are deliberate: each actor has
// finished PreStep before the first wheel is updated, and joints and cloths follow once actors and
// wheels are done.
void Scene::PreTick(float dt)
{
    float maxAngular = m_SDK.getParameter(kParamMaxAngularVelocity);
    for (Actor* actor : m_Actors)
        actor->PreStep(dt, maxAngular);
    for (Actor* actor : m_Actors)
        actor->UpdateWheels(dt);
    for (Joint* joint : m_Joints)
        joint->PreStep(dt);
    for (Cloth* cloth : m_Cloths)
        cloth->PreStep(dt);
}

// Finds the closest non-trigger shape that collides with the groups of the excepted actor, leaving
// that actor itself out. The hit argument is written only when something is found.
bool Scene::RaycastExcept(const Ray& ray, float maxDistance, const Actor& except, RaycastHit& hit) const
{
    std::vector<Actor*> actors;
    CollectCandidates(ray, maxDistance, actors);
    bool found = false;
    for (Actor* actor : actors)
    {
        if (actor == &except)
            continue;
        for (int i = 0; i < actor->getNbShapes(); ++i)
        {
            Shape* shape = actor->getShapes()[i];
            RaycastHit candidate;
            // An actor without group bits is treated as belonging to group 0, which is bit value
            // 1; a mask of 0 would otherwise match nothing.
            if (shape->isTrigger() || !GroupsCollide(except.GetGroupBits() ? except.GetGroupBits() : 1u,
                                                     1u << shape->getGroup()) ||
                !shape->raycast(ray, maxDistance, candidate))
                continue;
            if (!found || candidate.distance < hit.distance)
            {
                hit = candidate;
                found = true;
            }
        }
    }
    return found;
}

Actor* Scene::createActor(const ActorDesc& desc)
{
    // Validation is complete before the Actor is built, so a refused descriptor leaves the scene
    // unchanged.
    for (int i = 0; i < desc.shapeCount; ++i)
    {
        if (!desc.shapes[i].IsValid())
        {
            m_SDK.ReportError(OutputStream::kErrorInvalidParameter, "createActor: a shape descriptor is not valid",
                              __FILE__, __LINE__);
            return nullptr;
        }
        if (desc.shapes[i].type == kShapeHeightField && desc.body)
        {
            m_SDK.ReportError(OutputStream::kErrorInvalidOperation,
                              "createActor: a height field belongs to a static actor", __FILE__, __LINE__);
            return nullptr;
        }
    }
    if (!IsFinite(desc.globalPose))
    {
        m_SDK.ReportError(OutputStream::kErrorInvalidParameter, "createActor: the pose is not finite", __FILE__,
                          __LINE__);
        return nullptr;
    }
    Actor* actor = new Actor(*this, desc);
    // Serials rise with creation and are not handed out again on release. They give queries their
    // stable order.
    actor->SetSerial(m_NextSerial++);
    m_Actors.push_back(actor);
    return actor;
}

void Scene::releaseActor(Actor& actor)
{
    auto it = std::find(m_Actors.begin(), m_Actors.end(), &actor);
    if (it == m_Actors.end())
        return;
    // Cloths and joints let go of the actor while it is still alive. The joints stay in m_Joints,
    // detached, because whoever created them still holds pointers to them.
    for (Cloth* cloth : m_Cloths)
        cloth->ForgetActor(actor);
    // Its joints leave the world with it; their owners find them broken.
    for (Joint* joint : m_Joints)
    {
        if (joint->Uses(actor))
            joint->Detach();
    }
    m_Actors.erase(it);
    delete &actor;
}

int Scene::getNbStaticShapes() const
{
    int count = 0;
    for (const Actor* actor : m_Actors)
        count += actor->isDynamic() ? 0 : actor->getNbShapes();
    return count;
}

int Scene::getNbDynamicShapes() const
{
    int count = 0;
    for (const Actor* actor : m_Actors)
        count += actor->isDynamic() ? actor->getNbShapes() : 0;
    return count;
}

Material* Scene::createMaterial(const MaterialDesc& desc)
{
    // Freed slots are reused, lowest first, starting after the default material: with indices 0 to
    // 3 in use and 2 released, the next material gets 2.
    for (size_t i = 1; i < m_Materials.size(); ++i)
    {
        if (!m_Materials[i])
        {
            m_Materials[i] = new Material(*this, uint16_t(i), desc);
            return m_Materials[i];
        }
    }
    // Indices are 16 bits wide. The list stops at 0xFFFF entries, so the highest index handed out
    // is 0xFFFE.
    if (m_Materials.size() >= 0xFFFF)
    {
        m_SDK.ReportError(OutputStream::kErrorOutOfMemory, "createMaterial: no free material index", __FILE__,
                          __LINE__);
        return nullptr;
    }
    m_Materials.push_back(new Material(*this, uint16_t(m_Materials.size()), desc));
    return m_Materials.back();
}

void Scene::releaseMaterial(Material& material)
{
    // The slot must hold this very object, so a material from another scene with the same index is
    // not released here.
    uint16_t index = material.getMaterialIndex();
    // Material 0 is the scene's default and stays.
    if (index == 0 || index >= m_Materials.size() || m_Materials[index] != &material)
        return;
    // The slot is emptied and not erased, because erasing would shift the indices of later
    // materials, which shapes store. Shapes with this index fall back to material 0 until the slot
    // is filled again.
    m_Materials[index] = nullptr;
    delete &material;
}

Material* Scene::getMaterialFromIndex(uint16_t index) const
{
    return index < m_Materials.size() ? m_Materials[index] : nullptr;
}

const MaterialDesc& Scene::GetMaterialDesc(uint16_t index) const
{
    const Material* material = getMaterialFromIndex(index);
    // Unknown and emptied indices both resolve to the default material, so the returned reference
    // is valid for whatever index a shape carries.
    return material ? material->GetDesc() : m_Materials[0]->GetDesc();
}

void Scene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide)
{
    if (group1 >= 32 || group2 >= 32)
        return;
    if (collide)
    {
        // Both rows are changed to keep the table symmetric, which lets lookups read one row only.
        // Clearing the pair 3 and 5 removes bit 5 from row 3 and bit 3 from row 5.
        m_GroupRows[group1] |= 1u << group2;
        m_GroupRows[group2] |= 1u << group1;
    }
    else
    {
        m_GroupRows[group1] &= ~(1u << group2);
        m_GroupRows[group2] &= ~(1u << group1);
    }
}

bool Scene::getGroupCollisionFlag(uint16_t group1, uint16_t group2) const
{
    // Groups outside 0 to 31 collide with nothing. The range checks come first because they guard
    // both the array index and the shift.
    return group1 < 32 && group2 < 32 && (m_GroupRows[group1] >> group2 & 1u) != 0;
}

bool Scene::GroupsCollide(uint32_t groupBits1, uint32_t groupBits2) const
{
    // Visits only the set bits, as bits & (bits - 1) clears the lowest one: binary 1010 checks row
    // 1, then row 3. The loop condition also keeps 0 away from __builtin_ctz, whose result is
    // undefined there. An object with no group bits collides with nothing.
    for (uint32_t bits = groupBits1; bits; bits &= bits - 1)
    {
        int group = __builtin_ctz(bits);
        if (m_GroupRows[group] & groupBits2)
            return true;
    }
    return false;
}

void Scene::setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags)
{
    if (group1 >= 32 || group2 >= 32)
        return;
    // Stored in both orders, so a lookup does not depend on which group is named first.
    m_PairFlags[group1][group2] = flags;
    m_PairFlags[group2][group1] = flags;
}

uint32_t Scene::getActorGroupPairFlags(uint16_t group1, uint16_t group2) const
{
    return group1 < 32 && group2 < 32 ? m_PairFlags[group1][group2] : 0;
}

// The common filter for ray queries and capsule sweeps: group mask, the raycast-disable flag, then
// static or dynamic. Trigger shapes are not excluded.
bool Scene::ShapeAnswers(const Shape& shape, ShapesType shapesType, uint32_t groups) const
{
    if (!(groups >> shape.getGroup() & 1u) || shape.getFlag(kShapeDisableRaycasting))
        return false;
    bool dynamic = shape.getActor().isDynamic();
    return dynamic ? (shapesType & kDynamicShapes) != 0 : (shapesType & kStaticShapes) != 0;
}

// Fills the list with the actors whose broad-phase boxes the ray may cross, without duplicates and
// in creation order. These are only candidates; callers still test the shapes exactly.
void Scene::CollectCandidates(const Ray& ray, float maxDistance, std::vector<Actor*>& actors) const
{
    btVector3 worldMin, worldMax;
    m_Broadphase->getBroadphaseAabb(worldMin, worldMax);
    // The broad phase walks a finite segment: no farther than the far corner of everything.
    btVector3 from = ToBt(ray.origin);
    btVector3 farCorner(std::max(std::fabs(from.x() - worldMin.x()), std::fabs(from.x() - worldMax.x())),
                        std::max(std::fabs(from.y() - worldMin.y()), std::fabs(from.y() - worldMax.y())),
                        std::max(std::fabs(from.z() - worldMin.z()), std::fabs(from.z() - worldMax.z())));
    // Limits a huge maxDistance to what the world can contain. For an origin at 0 and a world from
    // (-10, -2, -5) to (4, 3, 5), the far corner is (10, 3, 5), about 11.6 away, so the segment
    // ends at about 12.6.
    float reach = farCorner.length() + 1.0f;
    float length = std::min(maxDistance, reach);
    btVector3 direction = ToBt(ray.direction);
    btVector3 to = from + direction * length;
    RayCandidates callback;
    callback.collector.actors = &actors;
    for (int i = 0; i < 3; ++i)
    {
        // A zero component gets a very large inverse in place of a division by zero, the
        // convention Bullet's own ray test uses.
        callback.m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        callback.m_signs[i] = callback.m_rayDirectionInverse[i] < 0;
    }
    // The tree walk measures along the direction, so for a unit direction this equals the segment
    // length.
    callback.m_lambda_max = direction.dot(to - from);
    m_Broadphase->rayTest(from, to, callback);
    callback.collector.Finish();
}

Shape* Scene::raycastClosestShape(const Ray& ray, ShapesType shapesType, RaycastHit& hit, uint32_t groups,
                                  float maxDistance) const
{
    // The negated comparison refuses NaN as well as negative distances.
    if (!(maxDistance >= 0) || groups == 0)
        return nullptr;
    std::vector<Actor*> actors;
    CollectCandidates(ray, maxDistance, actors);
    Shape* best = nullptr;
    for (Actor* actor : actors)
    {
        for (int i = 0; i < actor->getNbShapes(); ++i)
        {
            Shape* shape = actor->getShapes()[i];
            RaycastHit candidate;
            if (!ShapeAnswers(*shape, shapesType, groups) || !shape->raycast(ray, maxDistance, candidate))
                continue;
            // Strictly closer is required, so at equal distance the earlier-created actor wins,
            // and within one actor the shape with the lower index.
            if (!best || candidate.distance < hit.distance)
            {
                best = shape;
                hit = candidate;
            }
        }
    }
    return best;
}

int Scene::raycastAllShapes(const Ray& ray, RaycastReport& report, ShapesType shapesType, uint32_t groups,
                            float maxDistance) const
{
    if (!(maxDistance >= 0) || groups == 0)
        return 0;
    std::vector<Actor*> actors;
    CollectCandidates(ray, maxDistance, actors);
    std::vector<RaycastHit> hits;
    for (Actor* actor : actors)
    {
        for (int i = 0; i < actor->getNbShapes(); ++i)
        {
            Shape* shape = actor->getShapes()[i];
            RaycastHit candidate;
            if (ShapeAnswers(*shape, shapesType, groups) && shape->raycast(ray, maxDistance, candidate))
                hits.push_back(candidate);
        }
    }
    // Hits are gathered completely before the first report, so they arrive nearest first. The
    // stable sort keeps equal distances in actor creation order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    int reported = 0;
    for (const RaycastHit& h : hits)
    {
        // Counted before the call, so the hit at which the report stops is included: stopping at
        // the second of five returns 2.
        ++reported;
        if (!report.OnHit(h))
            break;
    }
    return reported;
}

namespace
{
// Keeps the nearest sweep hit whose shape passes m_Answers. That function has to be set before the
// sweep starts, since calling an empty std::function throws.
struct SweepCallback : public btCollisionWorld::ClosestConvexResultCallback
{
    SweepCallback(const btVector3& from, const btVector3& to, uint32_t groups)
        : ClosestConvexResultCallback(from, to), m_Groups(groups)
    {
    }
    uint32_t m_Groups;
    Shape* m_HitShape = nullptr;
    std::function<bool(const Shape&)> m_Answers;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A trigger object stands for a single shape and can be judged fully here. A body may
        // carry shapes of several groups, so only its combined bits are tested now and the shape
        // that was hit is judged in addSingleResult.
        if (object->getUserIndex() == kObjectTrigger)
            return m_Answers(*static_cast<const Shape*>(object->getUserPointer()));
        return (uint32_t(proxy->m_collisionFilterGroup) & m_Groups) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btCollisionObject* object = result.m_hitCollisionObject;
        Shape* shape = nullptr;
        if (object->getUserIndex() == kObjectTrigger)
            shape = static_cast<Shape*>(object->getUserPointer());
        else
        {
            const btCollisionShape* collision = object->getCollisionShape();
            if (collision->isCompound())
            {
                const btCompoundShape* compound = static_cast<const btCompoundShape*>(collision);
                int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
                if (child >= 0 && child < compound->getNumChildShapes())
                    shape = static_cast<Shape*>(compound->getChildShape(child)->getUserPointer());
            }
        }
        // The refused hit is not passed to the base class, so the closest fraction stays as it was
        // and an acceptable shape farther along can still be found.
        if (!shape || !m_Answers(*shape))
            return 1;
        // Recorded together with the base class's fraction, point and normal, so all four describe
        // the same hit.
        m_HitShape = shape;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};
} // namespace

bool Scene::linearCapsuleSweep(const Vec3& p0, const Vec3& p1, float radius, const Vec3& motion, ShapesType shapesType,
                               uint32_t groups, SweepHit& hit) const
{
    const float values[] = {p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, motion.x, motion.y, motion.z, radius};
    for (float value : values)
    {
        if (!std::isfinite(value))
            return false;
    }
    if (!(radius > 0) || groups == 0)
        return false;
    btVector3 a = ToBt(p0), b = ToBt(p1), m = ToBt(motion);
    btVector3 axis = b - a;
    float height = axis.length();
    btQuaternion rotation = btQuaternion::getIdentity();
    // Coinciding end points give no axis to divide by. The identity rotation then serves, as the
    // capsule is practically a sphere.
    if (height > 1e-6f)
    {
        // Bullet's capsule lies along its local Y axis, so Y is turned onto the segment. Both
        // vectors are named variables because shortestArcQuatNormalize2 takes them by reference
        // and normalises them in place.
        btVector3 up(0, 1, 0), unit = axis / height;
        rotation = shortestArcQuatNormalize2(up, unit);
    }
    // The height is the distance between the cap centres and excludes the caps. For (0, 0, 0) to
    // (0, 0, 2) with radius 0.5 it is 2, the centre is (0, 0, 1) and the overall length is 3.
    btCapsuleShape capsule(radius, height);
    btVector3 centre = (a + b) * 0.5f;
    btTransform from(rotation, centre), to(rotation, centre + m);
    SweepCallback callback(from.getOrigin(), to.getOrigin(), groups);
    callback.m_Answers = [this, shapesType, groups](const Shape& shape) {
        return ShapeAnswers(shape, shapesType, groups);
    };
    m_World->convexSweepTest(&capsule, from, to, callback, 0);
    if (!callback.hasHit() || !callback.m_HitShape)
        return false;
    hit.shape = callback.m_HitShape;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld);
    hit.faceID = 0;
    // A fraction of the motion, not a distance: 0.25 of a motion 10 long means contact after 2.5.
    hit.t = callback.m_closestHitFraction;
    return true;
}

int Scene::overlapAABBShapes(const Bounds& bounds, ShapesType shapesType, int maxShapes, Shape** shapes,
                             uint32_t groups) const
{
    const float values[] = {bounds.min.x, bounds.min.y, bounds.min.z, bounds.max.x, bounds.max.y, bounds.max.z};
    for (float value : values)
    {
        if (!std::isfinite(value))
            return 0;
    }
    std::vector<Actor*> actors;
    BoxCandidates callback;
    callback.collector.actors = &actors;
    // The broad phase answers per object, with boxes that may be larger than the shapes inside, so
    // each shape's own world box is tested again below.
    m_Broadphase->aabbTest(ToBt(bounds.min), ToBt(bounds.max), callback);
    callback.collector.Finish();
    int count = 0;
    for (Actor* actor : actors)
    {
        // Stops writing once the caller's array is full, so the result is at most maxShapes and
        // does not tell how many more overlap. With maxShapes at 0 or below, the array is not
        // touched.
        for (int i = 0; i < actor->getNbShapes() && count < maxShapes; ++i)
        {
            Shape* shape = actor->getShapes()[i];
            // Only group and static or dynamic kind are filtered. Unlike the ray queries, this one
            // does not look at kShapeDisableRaycasting, so such shapes are returned too.
            if (!(groups >> shape->getGroup() & 1u))
                continue;
            bool dynamic = actor->isDynamic();
            if (!(dynamic ? (shapesType & kDynamicShapes) : (shapesType & kStaticShapes)))
                continue;
            Bounds box;
            shape->getWorldBounds(box);
            if (BoundsOverlap(box, bounds))
                shapes[count++] = shape;
        }
    }
    return count;
}
} // namespace PhysicsKit
