/*
 * Turns the library's contact manifolds, read after a step, into trigger and contact callbacks by
 * comparing sorted pair lists. Run gathers first, filling m_Manifolds and m_CurrentInside; the two
 * report passes then merge these with m_Touching and m_Inside, the pairs kept from the previous
 * pass, and swap the new lists in for the next one. The merges rely on both sides being sorted by
 * the same two serial keys. The kept lists hold plain pointers, so a released actor or shape has
 * to be taken out through the Forget methods before the next pass.
 */
#include "Platform/Physics/ContactReporter.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/BulletMath.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"

namespace PhysicsKit
{
namespace
{
// Collision objects tell the kit what they are through their user index (Actor.cpp).
constexpr int kObjectTrigger = 1;

// Orders by key0, then key1: (1, 9) comes before (2, 3), which comes before (2, 5). CompareKeys
// has to give the same order, or the merges would take a lasting pair for one that ended and one
// that began.
template <class T>
bool KeyLess(const T& a, const T& b)
{
    return a.key0 != b.key0 ? a.key0 < b.key0 : a.key1 < b.key1;
}

// The three-way form of KeyLess. It takes two types so that a ManifoldRef can be compared with an
// ActorPair.
template <class A, class B>
int CompareKeys(const A& a, const B& b)
{
    if (a.key0 != b.key0)
        return a.key0 < b.key0 ? -1 : 1;
    if (a.key1 != b.key1)
        return a.key1 < b.key1 ? -1 : 1;
    return 0;
}

// The shape of an actor's compound child; the only child when the library gave no index.
Shape* ChildShape(const btCollisionObject& object, int index)
{
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || !shape->isCompound())
        return nullptr;
    const btCompoundShape* compound = static_cast<const btCompoundShape*>(shape);
    int count = compound->getNumChildShapes();
    // An index outside the children is still unambiguous when there is one child. With several,
    // the shape cannot be told and the result is null, so callers must expect null.
    if (index < 0 || index >= count)
    {
        if (count != 1)
            return nullptr;
        index = 0;
    }
    return static_cast<Shape*>(compound->getChildShape(index)->getUserPointer());
}

// Every dynamic actor of the pair sleeps (and there is one).
bool PairSleeps(const Actor& a, const Actor& b)
{
    bool dynamic = false;
    for (const Actor* actor : {&a, &b})
    {
        if (!actor->isDynamic())
            continue;
        dynamic = true;
        if (!actor->isSleeping())
            return false;
    }
    // False when neither actor is dynamic, so such a pair counts as awake and goes on reporting.
    return dynamic;
}

// The group bits the object has in the broadphase, or 0 while it has no proxy there.
int FilterGroups(const btCollisionObject& object)
{
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    return proxy ? proxy->m_collisionFilterGroup : 0;
}
} // namespace

void ContactReporter::Run(btCollisionDispatcher& dispatcher, float dt, UserTriggerReport* triggers,
                          UserContactReport* contacts)
{
    GatherContacts(dispatcher);
    ReportTriggers(triggers);
    ReportContacts(dispatcher, dt, contacts);
}

void ContactReporter::GatherContacts(btCollisionDispatcher& dispatcher)
{
    m_Manifolds.clear();
    m_CurrentInside.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist while just the bounding boxes overlap; without a point the pair
        // does not touch.
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const bool trigger0 = object0->getUserIndex() == kObjectTrigger;
        const bool trigger1 = object1->getUserIndex() == kObjectTrigger;
        if (trigger0 && trigger1)
            continue;
        if (trigger0 || trigger1)
        {
            const btCollisionObject* triggerObject = trigger0 ? object0 : object1;
            const btCollisionObject* otherObject = trigger0 ? object1 : object0;
            // The user pointer of a trigger object is a Shape, that of another object an Actor.
            // The user index tested above decides which cast is right.
            Shape* trigger = static_cast<Shape*>(triggerObject->getUserPointer());
            Actor* otherActor = static_cast<Actor*>(otherObject->getUserPointer());
            if (!trigger || !otherActor || &trigger->getActor() == otherActor)
                continue;
            // The first point names the other shape. Its index 1 belongs to the manifold's second
            // object, which is the other one when the trigger is the first.
            const btManifoldPoint& point = manifold->getContactPoint(0);
            Shape* other = ChildShape(*otherObject, trigger0 ? point.m_index1 : point.m_index0);
            if (!other || !(trigger->getActor().isDynamic() || otherActor->isDynamic()))
                continue;
            // The key puts the trigger's serial first whatever the creation order, so a pair has
            // the same key in each pass.
            m_CurrentInside.push_back({trigger->GetSerial(), other->GetSerial(), trigger, other});
            continue;
        }
        Actor* a = static_cast<Actor*>(object0->getUserPointer());
        Actor* b = static_cast<Actor*>(object1->getUserPointer());
        if (!a || !b || a == b)
            continue;
        // A pair the group table parted since the library found it keeps its last points.
        if (!m_Scene.GroupsCollide(uint32_t(FilterGroups(*object0)), uint32_t(FilterGroups(*object1))))
            continue;
        // The earlier actor becomes actor 0. If the manifold's objects have serials 7 and 3, the
        // key is (3, 7) and swapped is true, which later tells ReportContacts to exchange the
        // sides again.
        const bool swapped = a->GetSerial() > b->GetSerial();
        Actor* first = swapped ? b : a;
        Actor* second = swapped ? a : b;
        m_Manifolds.push_back({first->GetSerial(), second->GetSerial(), first, second, i, swapped});
    }
    // Stable, so that several manifolds of one actor pair stay in the dispatcher's order and their
    // points are listed in that order too.
    std::stable_sort(m_Manifolds.begin(), m_Manifolds.end(), KeyLess<ManifoldRef>);
    std::sort(m_CurrentInside.begin(), m_CurrentInside.end(), KeyLess<ShapePair>);
    // Several manifolds can name the same shape pair. Left in, a second copy of a lasting pair
    // would find its old entry already used up and be reported as an enter after the stay.
    m_CurrentInside.erase(std::unique(m_CurrentInside.begin(), m_CurrentInside.end(),
                                      [](const ShapePair& x, const ShapePair& y) { return CompareKeys(x, y) == 0; }),
                          m_CurrentInside.end());
}

void ContactReporter::ReportTriggers(UserTriggerReport* report)
{
    size_t i = 0, j = 0;
    while (i < m_CurrentInside.size() || j < m_Inside.size())
    {
        // A list that has run out decides the order before its index is used. With (1, 4), (2, 5)
        // inside now and (1, 4), (1, 6) before, the walk reports stay for (1, 4), leave for (1, 6)
        // and enter for (2, 5).
        int order = i == m_CurrentInside.size() ? 1
                    : j == m_Inside.size()      ? -1
                                                : CompareKeys(m_CurrentInside[i], m_Inside[j]);
        if (order < 0)
        {
            if (report)
                report->onTrigger(*m_CurrentInside[i].trigger, *m_CurrentInside[i].other, kTriggerEnter);
            ++i;
        }
        else if (order > 0)
        {
            if (report)
                report->onTrigger(*m_Inside[j].trigger, *m_Inside[j].other, kTriggerLeave);
            ++j;
        }
        else
        {
            if (report)
                report->onTrigger(*m_CurrentInside[i].trigger, *m_CurrentInside[i].other, kTriggerStay);
            ++i;
            ++j;
        }
    }
    // Done without a sink as well, so a sink given later gets stay, not enter, for pairs already
    // inside.
    m_Inside.swap(m_CurrentInside);
}

void ContactReporter::ReportContacts(btCollisionDispatcher& dispatcher, float dt, UserContactReport* report)
{
    m_NextTouching.clear();
    // Turns impulses into forces: at a dt of 0.02 an impulse of 0.5 becomes 25. A dt of zero gives
    // zero forces instead of a division by zero.
    const float perSecond = dt > 0 ? 1.0f / dt : 0.0f;
    size_t i = 0, j = 0;
    while (i < m_Manifolds.size() || j < m_Touching.size())
    {
        int order = i == m_Manifolds.size() ? 1
                    : j == m_Touching.size() ? -1
                                             : CompareKeys(m_Manifolds[i], m_Touching[j]);
        if (order > 0)
        {
            // Touched before, no point now.
            const ActorPair& pair = m_Touching[j++];
            if (PairSleeps(*pair.actor0, *pair.actor1))
            {
                // A sleeping pair is carried over silently. If it wakes and still has no point, a
                // later pass reports its end.
                m_NextTouching.push_back(pair);
                continue;
            }
            uint32_t events = kNotifyOnEndTouch &
                              m_Scene.getActorGroupPairFlags(pair.actor0->getGroup(), pair.actor1->getGroup());
            if (report && events)
            {
                ContactPair contact;
                contact.actors[0] = pair.actor0;
                contact.actors[1] = pair.actor1;
                report->onContactNotify(contact, events);
            }
            continue;
        }
        const ManifoldRef& head = m_Manifolds[i];
        const bool touchedBefore = order == 0;
        if (touchedBefore)
            ++j;
        ActorPair pair{head.key0, head.key1, head.actor0, head.actor1};
        m_NextTouching.push_back(pair);
        // Finds the run of manifolds with this key, i up to but not including end, since the pair
        // gets one callback for all of them.
        size_t end = i;
        while (end < m_Manifolds.size() && CompareKeys(m_Manifolds[end], head) == 0)
            ++end;
        // Stays 0 for a pair that touched before and sleeps now; it is already in m_NextTouching,
        // so it is remembered without a report.
        uint32_t events = 0;
        if (!touchedBefore)
            events = kNotifyOnStartTouch;
        else if (!PairSleeps(*head.actor0, *head.actor1))
            events = kNotifyOnTouch;
        events &= m_Scene.getActorGroupPairFlags(head.actor0->getGroup(), head.actor1->getGroup());
        if (!report || !events)
        {
            // Skips the whole run. Stepping by one manifold would make the next of the same pair
            // look like a new touch, as j has already moved on.
            i = end;
            continue;
        }
        ContactPair contact;
        contact.actors[0] = head.actor0;
        contact.actors[1] = head.actor1;
        btVector3 normalImpulse(0, 0, 0), frictionImpulse(0, 0, 0);
        m_Points.clear();
        for (; i < end; ++i)
        {
            const ManifoldRef& ref = m_Manifolds[i];
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(ref.manifold);
            const btCollisionObject& object0 = *(ref.swapped ? manifold->getBody1() : manifold->getBody0());
            const btCollisionObject& object1 = *(ref.swapped ? manifold->getBody0() : manifold->getBody1());
            // Flips the normal and the friction when the sides are exchanged, so that the reported
            // normal points toward actor 0 in either case.
            const float sign = ref.swapped ? -1.0f : 1.0f;
            for (int k = 0; k < manifold->getNumContacts(); ++k)
            {
                const btManifoldPoint& p = manifold->getContactPoint(k);
                ContactPoint point;
                point.shape0 = ChildShape(object0, ref.swapped ? p.m_index1 : p.m_index0);
                point.shape1 = ChildShape(object1, ref.swapped ? p.m_index0 : p.m_index1);
                // The library's normal lies on its second object and points toward its first.
                btVector3 normal = p.m_normalWorldOnB * sign;
                point.normal = FromBt(normal);
                point.point = FromBt((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f);
                point.separation = p.getDistance();
                m_Points.push_back(point);
                normalImpulse += normal * p.m_appliedImpulse;
                // The friction impulses act on the library's first object.
                frictionImpulse += (p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1 +
                                    p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2) *
                                   sign;
            }
        }
        contact.sumNormalForce = FromBt(normalImpulse * perSecond);
        contact.sumFrictionForce = FromBt(frictionImpulse * perSecond);
        // Taken after the loop because adding points can move the storage. The next pair reuses
        // m_Points, so a sink must copy what it wants to keep.
        contact.points = m_Points.data();
        contact.pointCount = int(m_Points.size());
        report->onContactNotify(contact, events);
    }
    m_Touching.swap(m_NextTouching);
}

// Clears contact pairs alone; trigger pairs go through ForgetShape. Removal keeps the order of the
// rest, so the list needs no new sort.
void ContactReporter::ForgetActor(const Actor& actor)
{
    m_Touching.erase(std::remove_if(m_Touching.begin(), m_Touching.end(),
                                    [&](const ActorPair& pair) { return pair.actor0 == &actor || pair.actor1 == &actor; }),
                     m_Touching.end());
}

// Matches the shape on either side of a pair, as the trigger or as the shape inside it.
void ContactReporter::ForgetShape(const Shape& shape)
{
    m_Inside.erase(std::remove_if(m_Inside.begin(), m_Inside.end(),
                                  [&](const ShapePair& pair) { return pair.trigger == &shape || pair.other == &shape; }),
                   m_Inside.end());
}
} // namespace PhysicsKit
