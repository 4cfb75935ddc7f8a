/*
 * Box2D's callbacks write to m_Contacts during the step, keyed by collider pair, and
 * SendContactReports afterwards copies what is due into m_Reports and sends it as script messages.
 * BeginContact and EndContact count the touching fixtures of a pair and move its state, while
 * PreSolve fills in the geometry. MarkContacts and the Remove methods adjust both containers when
 * a collider or body changes or goes away, because the records hold raw pointers.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <box2d/box2d.h>

#include <utility>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
CollisionListener2D g_CollisionListener;

// The fixture's user data holds the collider's address as an integer; 0 comes back as null.
Collider2D* ColliderOf(b2Fixture* fixture)
{
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool ActiveAndEnabled(Collider2D* collider)
{
    Corva::GameObject* gameObject = collider ? collider->GetGameObject() : nullptr;
    return gameObject && gameObject->IsActiveInHierarchy() && collider->GetEnabled();
}

// A collider without a rigidbody has its fixtures on the world's ground body, so that body stands
// in for it.
b2Body* BodyOf(Rigidbody2D* body)
{
    b2Body* b = body ? body->GetBody() : nullptr;
    return b ? b : GetPhysics2DGroundBody();
}

// Velocity of a world point carried by the body: the linear part plus the spin around the center
// of mass. With w = 2 and r = (1, 0) the spin adds (0, 2). A null body counts as standing still.
b2Vec2 PointVelocity(b2Body* body, const b2Vec2& point)
{
    if (!body)
        return b2Vec2(0, 0);
    const b2Vec2 r = point - body->GetWorldCenter();
    const float w = body->GetAngularVelocity();
    return body->GetLinearVelocity() + b2Vec2(-w * r.y, w * r.x);
}

// A state that is neither entered nor exited falls through to the stay message.
const MessageIdentifier& MessageFor(const ContactRecord2D& report)
{
    if (report.m_IsTrigger)
        return report.m_State == ContactRecord2D::kEntered  ? kOnTriggerEnter2D
               : report.m_State == ContactRecord2D::kExited ? kOnTriggerExit2D
                                                            : kOnTriggerStay2D;
    return report.m_State == ContactRecord2D::kEntered  ? kOnCollisionEnter2D
           : report.m_State == ContactRecord2D::kExited ? kOnCollisionExit2D
                                                        : kOnCollisionStay2D;
}
} // namespace

CollisionListener2D& GetCollisionListener2D()
{
    return g_CollisionListener;
}

// Both orders must lead to one record: IDs 12 and 7 give the key (7, 12) whichever comes first.
// With a null on either side the order is left as given.
CollisionListener2D::Key CollisionListener2D::MakeKey(Collider2D* a, Collider2D* b)
{
    // The lower instance ID first, whatever order Box2D gives the fixtures in.
    if (a && b && b->GetInstanceID() < a->GetInstanceID())
        return Key(b, a);
    return Key(a, b);
}

const ContactRecord2D* CollisionListener2D::FindRecord(Collider2D* a, Collider2D* b) const
{
    auto it = m_Contacts.find(MakeKey(a, b));
    return it == m_Contacts.end() ? nullptr : &it->second;
}

// Sets a and b in Box2D's order even when there is no record, so callers can still use them. The
// const is cast away only from a record this object owns and may change.
ContactRecord2D* CollisionListener2D::RecordOf(b2Contact* contact, Collider2D*& a, Collider2D*& b)
{
    a = ColliderOf(contact->GetFixtureA());
    b = ColliderOf(contact->GetFixtureB());
    return const_cast<ContactRecord2D*>(std::as_const(*this).FindRecord(a, b));
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    if (!a || !b)
        return;
    ContactRecord2D& record = m_Contacts[MakeKey(a, b)];
    // A collider may own several fixtures, so a pair can have several Box2D contacts at once.
    // Further ones only raise the count, and the pair does not enter again.
    if (record.m_State == ContactRecord2D::kEntered || record.m_State == ContactRecord2D::kStaying)
    {
        ++record.m_TouchCount;
        return;
    }
    const bool reported = record.m_Reported;
    // A pair marked as exit pending that touches again before the next reports has merely had its
    // fixtures rebuilt. It goes on as staying and keeps m_Reported, so scripts see neither an exit
    // nor a second enter.
    const bool resumed = record.m_State == ContactRecord2D::kExitPending;
    record = ContactRecord2D();
    record.m_State = resumed ? ContactRecord2D::kStaying : ContactRecord2D::kEntered;
    record.m_Reported = resumed ? reported : false;
    record.m_RigidbodyA = a->GetAttachedRigidbody();
    record.m_RigidbodyB = b->GetAttachedRigidbody();
    // The sides follow Box2D's order in the contact that opened the record. PreSolve compares with
    // m_ColliderA to notice a later contact that has them the other way round.
    record.m_ColliderA = a;
    record.m_ColliderB = b;
    record.m_TouchCount = 1;
    record.m_IsTrigger = fixtureA->IsSensor() || fixtureB->IsSensor();
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    Collider2D *a = nullptr, *b = nullptr;
    ContactRecord2D* found = RecordOf(contact, a, b);
    if (!found)
        return;
    ContactRecord2D& record = *found;
    // With two fixture contacts the first end takes the count from 2 to 1 and the pair still
    // touches; only the second one goes on.
    if (--record.m_TouchCount > 0)
        return;
    // If either collider is disabled or inactive, the state becomes kNone instead, and
    // SendContactReports drops the record without an exit message.
    if (ActiveAndEnabled(a) && ActiveAndEnabled(b))
    {
        // An exit pending record has to outlive the destruction of its fixtures, so that
        // BeginContact can resume it.
        if (record.m_State == ContactRecord2D::kNone || record.m_State == ContactRecord2D::kExitPending)
            return;
        // A pair that began and ended before any report was sent vanishes without a message, since
        // an exit would have no enter before it. The erase invalidates record, which is not used
        // after it.
        if (!record.m_Reported)
            m_Contacts.erase(MakeKey(a, b));
        else
            record.m_State = ContactRecord2D::kExited;
    }
    else
        record.m_State = ContactRecord2D::kNone;
}

// Box2D does not call this for sensors, so trigger records keep a point count of 0. Each call
// overwrites the last, so a pair with several fixture contacts keeps the geometry of the one
// handled last.
void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    Collider2D *a = nullptr, *b = nullptr;
    ContactRecord2D* found = RecordOf(contact, a, b);
    if (!found)
        return;
    ContactRecord2D& record = *found;
    if (record.m_State != ContactRecord2D::kEntered && record.m_State != ContactRecord2D::kStaying &&
        record.m_State != ContactRecord2D::kExitPending)
        return;
    const b2Manifold* manifold = contact->GetManifold();
    record.m_PointCount = manifold->pointCount;
    b2WorldManifold world;
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    // The manifold is stored in body-local coordinates; the transforms and shape radii turn it
    // into world points and a normal from Box2D's A to its B.
    world.Initialize(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                     fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);
    // The record names its colliders in key order, which may be Box2D's B first.
    const bool swapped = record.m_ColliderA != a;
    const float sign = swapped ? -1.0f : 1.0f;
    record.m_Normal = Vector2f(world.normal.x * sign, world.normal.y * sign);
    // Both slots are copied whatever the count, so readers must go by m_PointCount.
    for (int i = 0; i < 2; ++i)
        record.m_ManifoldPoints[i] = Vector2f(world.points[i].x, world.points[i].y);
    const b2Vec2 p = world.points[0];
    // B's velocity minus A's at the first point, before the contact is solved. The bodies come
    // from the record, so no sign is needed: A moving at (3, 0) towards a resting B gives (-3, 0).
    const b2Vec2 v = PointVelocity(BodyOf(record.m_RigidbodyB), p) - PointVelocity(BodyOf(record.m_RigidbodyA), p);
    record.m_RelativeVelocity = Vector2f(v.x, v.y);
}

namespace
{
auto NamesCollider(const Collider2D* collider)
{
    return [collider](const ContactRecord2D& record) {
        return record.m_ColliderA == collider || record.m_ColliderB == collider;
    };
}

// The reports waiting to be sent that name what goes away are silenced, not sent.
template <class Names>
void SilenceReports(std::vector<ContactRecord2D>& reports, Names names)
{
    for (ContactRecord2D& report : reports)
    {
        if (names(report))
            report.m_State = ContactRecord2D::kNone;
    }
}
} // namespace

// Only the state changes; the touch count stays, because EndContact still counts the old fixtures
// down. Records already at kNone are left alone, so a dropped pair is not revived.
void CollisionListener2D::MarkContacts(Collider2D* collider, int state)
{
    for (auto& entry : m_Contacts)
    {
        if (entry.second.m_State != ContactRecord2D::kNone &&
            (entry.first.first == collider || entry.first.second == collider))
            entry.second.m_State = state;
    }
    SilenceReports(m_Reports, NamesCollider(collider));
}

// The records are erased outright, so the next SendContactReports finds no exit to report for
// them. This has to happen while the collider's address still belongs to it.
void CollisionListener2D::RemoveCollider(Collider2D* collider)
{
    std::erase_if(m_Contacts,
                  [collider](const auto& entry) { return entry.first.first == collider || entry.first.second == collider; });
    SilenceReports(m_Reports, NamesCollider(collider));
}

// The key names only colliders, so the match has to look at the bodies inside the record.
void CollisionListener2D::RemoveRigidbody(Rigidbody2D* body)
{
    auto namesBody = [body](const ContactRecord2D& record) {
        return record.m_RigidbodyA == body || record.m_RigidbodyB == body;
    };
    std::erase_if(m_Contacts, [&namesBody](const auto& entry) { return namesBody(entry.second); });
    SilenceReports(m_Reports, namesBody);
}

// Collects first and sends second, so no iterator into m_Contacts is alive while scripts run. A
// pair that touches over two steps and then parts gives enter, stay and exit, after which its
// record is gone.
void CollisionListener2D::SendContactReports()
{
    // At most one report per pair: one allocation a step rather than a growth for every doubling.
    m_Reports.reserve(m_Contacts.size());
    for (auto it = m_Contacts.begin(); it != m_Contacts.end();)
    {
        ContactRecord2D& record = it->second;
        switch (record.m_State)
        {
        case ContactRecord2D::kNone:
            it = m_Contacts.erase(it);
            continue;
        // Nothing has touched again since the mark, so the suspended pair has really parted.
        case ContactRecord2D::kExitPending:
            record.m_State = ContactRecord2D::kExited;
            [[fallthrough]];
        case ContactRecord2D::kExited:
            m_Reports.push_back(record);
            it = m_Contacts.erase(it);
            continue;
        default:
        {
            // Set before the copy is made; from here on EndContact owes the pair an exit.
            record.m_Reported = true;
            b2Body* bodyA = record.m_RigidbodyA ? record.m_RigidbodyA->GetBody() : nullptr;
            b2Body* bodyB = record.m_RigidbodyB ? record.m_RigidbodyB->GetBody() : nullptr;
            // Stay messages pause only when both sides have a rigidbody with a body and both
            // sleep. An enter is sent even then.
            const bool bothAsleep = bodyA && bodyB && !bodyA->IsAwake() && !bodyB->IsAwake();
            if (!(record.m_State == ContactRecord2D::kStaying && bothAsleep))
                m_Reports.push_back(record);
            // The report was copied with the old state, so this step still sends the enter and the
            // next one a stay.
            record.m_State = ContactRecord2D::kStaying;
            ++it;
        }
        }
    }
    // Receivers may add or end contacts; each report is reached by index.
    for (size_t i = 0; i < m_Reports.size(); ++i)
        SendReport(m_Reports[i]);
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<ContactRecord2D>().swap(m_Reports);
}

void CollisionListener2D::SendReport(ContactRecord2D& report)
{
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const bool changeStops = settings && settings->GetChangeStopsCallbacks();
    // Chosen once: a receiver that ends the pair does not turn the rest into exits.
    const MessageIdentifier& message = MessageFor(report);
    Rigidbody2D* rbA = report.m_RigidbodyA;
    Rigidbody2D* rbB = report.m_RigidbodyB;
    Collider2D* colA = report.m_ColliderA;
    Collider2D* colB = report.m_ColliderB;
    // A body and its collider on one game object get one message between them.
    if (rbA && colA && rbA->GetGameObject() == colA->GetGameObject())
        colA = nullptr;
    if (rbB && colB && rbB->GetGameObject() == colB->GetGameObject())
        colB = nullptr;
    struct Receiver
    {
        Corva::Component* component;
        bool sideA;
    };
    // A's side is served before B's, and on each side the body before the collider. Null entries
    // are skipped in the loop.
    const Receiver receivers[4] = {{rbA, true}, {colA, true}, {rbB, false}, {colB, false}};
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0 && changeStops &&
            (report.m_State == ContactRecord2D::kNone || report.m_State == ContactRecord2D::kExitPending))
            return;
        Corva::Component* receiver = receivers[i].component;
        if (!receiver)
            continue;
        MessageData data;
        if (report.m_IsTrigger)
        {
            data.type = Collider2D::ClassID;
            // A trigger message carries just the other side's collider: a receiver on A's side
            // gets m_ColliderB.
            data.value = reinterpret_cast<intptr_t>(receivers[i].sideA ? report.m_ColliderB : report.m_ColliderA);
        }
        else
        {
            // Set anew for each receiver, because both sides share one report. The message carries
            // the report's address, which is good only until SendContactReports releases
            // m_Reports.
            report.m_Flipped = receivers[i].sideA;
            data.type = kParamCollision2D;
            data.value = reinterpret_cast<intptr_t>(&report);
        }
        receiver->SendMessageToGameObject(message, data);
    }
}
