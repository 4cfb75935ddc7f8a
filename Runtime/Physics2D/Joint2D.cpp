/*
 * Owns the life of one Box2D joint per component. Loading, activation and the setters lead to
 * ReCreate, which destroys the old joint and, if the component may have one, calls the derived
 * CreateJoint. That is expected to use CanCreate and PrepareBodies, fill its own definition and
 * finish in CreateJointCommon, which stores m_Joint. The Box2D joint points back here through its
 * user data, which is how the static methods get from a body to its joints.
 */
#include "Runtime/Physics2D/Joint2D.h"

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Joint2D, true)

namespace
{
bool IsActive(const Corva::Component& component)
{
    Corva::GameObject* gameObject = component.GetGameObject();
    return gameObject && gameObject->IsActiveInHierarchy();
}

// The joints attached to the body, collected first: rebuilding changes the body's joint list.
std::vector<Joint2D*> JointsOf(b2Body& body)
{
    std::vector<Joint2D*> joints;
    for (b2JointEdge* edge = body.GetJointList(); edge; edge = edge->next)
        if (auto* joint = reinterpret_cast<Joint2D*>(edge->joint->GetUserData().pointer))
            joints.push_back(joint);
    return joints;
}
} // namespace

Joint2D::Joint2D(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

Joint2D::~Joint2D()
{
    // The derived part is gone: only the base's own destruction can run here.
    Joint2D::DestroyJoint(true);
}

template <class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_CollideConnected, "m_CollideConnected");
        transfer.Align();
    }
    // Outside the condition above because this is an object reference, which a remapping pass has
    // to see.
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Joint2D)

void Joint2D::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (mode == 0)
        ReCreate();
}

void Joint2D::ResetToDefaults()
{
    // The call is virtual, so a derived override also forgets its saved state. No joint is built
    // here; that takes a later ReCreate.
    DestroyJoint(true);
    Super::ResetToDefaults();
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_CollideConnected = false;
}

void Joint2D::Deactivate(int operation)
{
    // Operations 2 and 3 drop the state kept across rebuilds; with other values a later build can
    // still use it.
    DestroyJoint(operation == 2 || operation == 3);
    Super::Deactivate(operation);
}

void Joint2D::AddToManager()
{
    ReCreate();
}

void Joint2D::RemoveFromManager()
{
    DestroyJoint(false);
}

void Joint2D::ReCreate()
{
    // Destruction comes before the test, so a disabled or inactive component ends up with no
    // joint.
    DestroyJoint(false);
    if (IsActive(*this) && GetEnabled())
        CreateJoint();
}

void Joint2D::DestroyJoint(bool)
{
    if (!m_Joint)
        return;
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

void Joint2D::ReCreateJointsOf(b2Body& body)
{
    for (Joint2D* joint : JointsOf(body))
        joint->ReCreate();
}

// Has to run while the body still exists: Box2D destroys a body's joints along with it, which
// would leave m_Joint dangling.
void Joint2D::DestroyJointsOf(b2Body& body, bool reset)
{
    for (Joint2D* joint : JointsOf(body))
        joint->DestroyJoint(reset);
}

void Joint2D::SetConnectedBody(PPtr<Rigidbody2D> body)
{
    m_ConnectedRigidBody = body;
    ReCreate();
}

void Joint2D::SetCollideConnected(bool collide)
{
    m_CollideConnected = collide;
    ReCreate();
}

// Does not look at the component's own enabled flag; ReCreate tests that.
bool Joint2D::CanCreate() const
{
    if (!IsActive(*this))
        return false;
    Rigidbody2D* connected = m_ConnectedRigidBody;
    return !connected || IsActive(*connected);
}

bool Joint2D::PrepareBodies(b2Body*& bodyA, b2Body*& bodyB)
{
    Corva::GameObject* gameObject = GetGameObject();
    auto* own = gameObject ? static_cast<Rigidbody2D*>(gameObject->GetComponentExactClass(Rigidbody2D::ClassID)) : nullptr;
    // bodyA may already be set when a later step returns false, so callers must use neither output
    // after a failure.
    bodyA = own ? own->CreateBody() : nullptr;
    if (!bodyA)
        return false;
    Rigidbody2D* connected = m_ConnectedRigidBody;
    bodyB = connected ? connected->CreateBody() : GetPhysics2DGroundBody();
    if (!bodyB)
        return false;
    if (bodyA == bodyB)
    {
        LogEngineMessage(std::string("Cannot create 2D joint on '") + gameObject->GetName() +
                             "' as it connects to itself.\n",
                         0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
        return false;
    }
    return true;
}

// The caller fills in the fields of its joint kind first, because Box2D reads the definition
// during CreateJoint. An earlier joint must be gone by then, as m_Joint is overwritten.
void Joint2D::CreateJointCommon(b2JointDef& def, b2Body* bodyA, b2Body* bodyB)
{
    b2World* world = GetPhysics2DWorld();
    if (!world)
        return;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.collideConnected = m_CollideConnected;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Joint = world->CreateJoint(&def);
    // Box2D does not wake bodies when a joint is created, so sleeping ones would ignore the new
    // constraint.
    bodyA->SetAwake(true);
    bodyB->SetAwake(true);
}
