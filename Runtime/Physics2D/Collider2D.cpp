/*
 * Ties a collider component to the Box2D fixtures that stand for it. Changes to the trigger flag,
 * transform or loaded data lead to Recreate, which destroys the old fixtures and has the
 * subclass's CreateShape build new ones. CreateShape asks GetBodyAndLocalMatrix which body to use
 * and in which space, then passes its shapes to CreateFixtures. All fixtures in m_Fixtures sit on
 * one body, so the first one is enough to find it. Each fixture points back to its collider, so
 * fixtures must be gone before the collider is.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Collider2D, true)

namespace
{
void OnTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<Collider2D*>(receiver)->OnTransformChanged(int(data.value));
}

void OnLayersChangedHandler(Object* receiver, int, MessageData&)
{
    static_cast<Collider2D*>(receiver)->OnLayersChanged();
}

// The body of the object's own Rigidbody2D when it can carry fixtures.
Rigidbody2D* UsableBody(Corva::GameObject& gameObject, const Rigidbody2D* ignore)
{
    auto* body = static_cast<Rigidbody2D*>(gameObject.GetComponentExactClass(Rigidbody2D::ClassID));
    // A body to ignore is passed over even though it is still attached, so the search can go on to
    // a parent's body.
    if (!body || body == ignore || !gameObject.IsActiveInHierarchy() || !body->GetBody())
        return nullptr;
    return body;
}

// Box2D recomputed the body's mass from densities when fixtures came or went.
void RestoreMassRule(b2Body* body)
{
    // Bodies without a Rigidbody2D behind them carry no user data and need no correction.
    if (auto* rigidbody = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer))
        rigidbody->ResetMassData();
}
} // namespace

template <class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The material is an object reference, so it comes before the early return; a remapping pass
    // has to see it.
    transfer.Transfer(m_Material, "m_Material");
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Collider2D)

void Collider2D::InitClass()
{
    RegisterMessageCallback(ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
    RegisterMessageCallback(ClassID, kOnLayersChanged, &OnLayersChangedHandler, kParamNone);
}

Collider2D::Collider2D(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

Collider2D::~Collider2D()
{
    // The fixtures hold a raw pointer to this object. They go first, while the listener still
    // knows the collider, and only then are its contact records dropped.
    DestroyFixtures(false);
    GetCollisionListener2D().RemoveCollider(this);
}

void Collider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
}

void Collider2D::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    Corva::GameObject* gameObject = GetGameObject();
    // Only these three modes rebuild, and only 16 asks for contact exits to be kept pending.
    if (gameObject && gameObject->IsActiveInHierarchy() && (mode == 0 || mode == 4 || mode == 16))
        Recreate(mode == 16, nullptr);
}

void Collider2D::Deactivate(int operation)
{
    Super::Deactivate(operation);
    DestroyFixtures(false);
    GetCollisionListener2D().RemoveCollider(this);
}

void Collider2D::AddToManager()
{
    // A collider already built, for instance by OnAfterLoad, must not get a second set of
    // fixtures.
    if (m_Fixtures.empty())
        CreateShape(nullptr);
}

void Collider2D::RemoveFromManager()
{
    DestroyFixtures(false);
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    // The flag reaches Box2D as isSensor in the fixture definition, so the fixtures are built
    // again.
    Recreate(true, nullptr);
}

bool Collider2D::IsActiveAndEnabled()
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject && gameObject->IsActiveInHierarchy() && GetEnabled();
}

// On an inactive object the fixtures just go, with no exit pending. On an active but disabled
// collider they go likewise and none are built. Only an enabled one honours reportExit and is
// built again.
void Collider2D::Recreate(bool reportExit, const Rigidbody2D* ignore)
{
    Corva::GameObject* gameObject = GetGameObject();
    if (!gameObject || !gameObject->IsActiveInHierarchy())
    {
        DestroyFixtures(false);
        return;
    }
    DestroyFixtures(GetEnabled() && reportExit);
    if (GetEnabled())
        CreateShape(ignore);
}

void Collider2D::DestroyFixtures(bool reportExit)
{
    if (m_Fixtures.empty())
        return;
    // Before Box2D ends the contacts: a pending exit survives a rebuild that touches again.
    GetCollisionListener2D().MarkContacts(this, reportExit ? ContactRecord2D::kExitPending : ContactRecord2D::kNone);
    // Fetched before the loop, since the fixture it is read from is destroyed there and the mass
    // must be restored afterwards.
    b2Body* body = m_Fixtures.front()->GetBody();
    // Without a world the fixtures went with it.
    if (GetPhysics2DWorld())
    {
        for (b2Fixture* fixture : m_Fixtures)
            fixture->GetBody()->DestroyFixture(fixture);
        RestoreMassRule(body);
    }
    m_Fixtures.clear();
}

// Walks from the collider's own object up through its parents to the nearest usable body. The
// matrix takes points from collider space to that body's space and keeps the scale, as the body's
// pose has none. With a body at (10, 0) and an unrotated, unscaled collider at (12, 0), the
// collider's origin maps to (2, 0).
b2Body* Collider2D::GetBodyAndLocalMatrix(const Rigidbody2D* ignore, Matrix4x4f& matrix)
{
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    if (!transform)
    {
        matrix.SetIdentity();
        return GetPhysics2DGroundBody();
    }
    const Matrix4x4f& local = transform->GetLocalToWorldMatrix();
    for (Transform* t = transform; t; t = t->GetParent())
    {
        Corva::GameObject* owner = t->GetGameObject();
        Rigidbody2D* body = owner ? UsableBody(*owner, ignore) : nullptr;
        if (!body)
            continue;
        // The body's 2D pose: its position and only its turn about z.
        const Vector3f position = t->GetPosition();
        const Quaternionf q = t->GetRotation();
        // Takes only the turn about z out of the quaternion: for 90 degrees z and w are both about
        // 0.7071, atan2 gives 45 degrees, and doubling gives 90. Any tilt about x or y stays in
        // the resulting matrix.
        const float theta = 2.0f * std::atan2(q.z, q.w);
        Matrix4x4f poseInverse;
        poseInverse.SetTRInverse(position, Quaternionf(0, 0, std::sin(theta / 2), std::cos(theta / 2)));
        MultiplyMatrices4x4(&poseInverse, &local, &matrix);
        return body->GetBody();
    }
    // No body was found, so the points stay in world space on the ground body.
    matrix = local;
    return GetPhysics2DGroundBody();
}

// Completes the caller's definition and attaches one fixture per shape. An empty list means the
// caller has already set def.shape.
void Collider2D::CreateFixtures(b2FixtureDef& def, b2Body* body, const std::vector<const b2Shape*>& shapes)
{
    if (!body || !IsActiveAndEnabled())
        return;
    PhysicsMaterial2D* material = m_Material.Resolve();
    if (!material)
    {
        if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
            material = settings->GetDefaultMaterial().Resolve();
    }
    // The collider's own material comes first, then the default from the settings, then friction
    // 0.4 with no bounce.
    def.friction = material ? material->GetFriction() : 0.4f;
    def.restitution = material ? material->GetBounciness() : 0.0f;
    def.density = 1;
    def.isSensor = m_IsTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Equal bits for all colliders let each pair pass Box2D's own bit test, as 1 & 0xFFFF is not
    // zero. Layers are therefore not expressed in these bits.
    def.filter.categoryBits = 1;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = 0;
    def.restitutionThreshold = GetPhysics2DVelocityThreshold();
    if (shapes.empty())
        m_Fixtures.push_back(body->CreateFixture(&def));
    else
    {
        for (const b2Shape* shape : shapes)
        {
            def.shape = shape;
            m_Fixtures.push_back(body->CreateFixture(&def));
        }
    }
    // Once after the last fixture is enough; the density of 1 set above would otherwise decide the
    // body's mass.
    RestoreMassRule(body);
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Fixtures.empty())
        return nullptr;
    b2Body* body = m_Fixtures.front()->GetBody();
    // Colliders without a Rigidbody2D sit on the static ground body, so a static body is reported
    // as none.
    if (body->GetType() == b2_staticBody)
        return nullptr;
    return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
}

// The point is in world space; Box2D applies the body's transform. The first fixture that contains
// it settles the answer, and a collider without fixtures contains nothing.
bool Collider2D::OverlapPoint(const Vector2f& point)
{
    Corva::GameObject* gameObject = GetGameObject();
    if (!gameObject || !gameObject->IsActiveInHierarchy())
        return false;
    for (b2Fixture* fixture : m_Fixtures)
    {
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), b2Vec2(point.x, point.y)))
            return true;
    }
    return false;
}

void Collider2D::OnTransformChanged(int flags)
{
    Physics2DManager* manager = GetPhysics2DManager();
    // While the manager has these messages switched off, transform changes leave the fixtures as
    // they are.
    if (manager && !manager->GetColliderMessagesEnabled())
        return;
    if (flags & kParentingChanged)
    {
        Corva::GameObject* gameObject = GetGameObject();
        Rigidbody2D* found = gameObject ? Rigidbody2D::FindRigidbody2D(*gameObject, nullptr) : nullptr;
        // A new parent matters here only if it changes the body the fixtures belong on. Returning
        // after the rebuild avoids a second one for the move flags in the same message.
        if (found != GetAttachedRigidbody())
        {
            Recreate(true, nullptr);
            return;
        }
    }
    if (flags & (kPositionChanged | kRotationChanged | kScaleChanged))
        Recreate(true, nullptr);
}

void Collider2D::OnLayersChanged()
{
    // Refilter makes Box2D decide again which pairs may collide, without rebuilding the fixtures.
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
}
