#pragma once
// The report pass of a scene: after a step it reads the library's contact manifolds, compares
// which pairs touch with the previous step and calls the sinks.
//
// - Actor pairs (contacts): a pair touches while one of its manifolds holds a point (the library
//   keeps points out to its contact-breaking distance). Events: 2 when it starts, 4 when it ends,
//   8 when it touched before and still does; masked by the scene's actor-group pair flags of the
//   two actors' groups. While every dynamic actor of a touching pair sleeps, the library keeps the
//   manifold as it was; the pair then reports neither continued touch nor an end.
// - Trigger shape pairs: a trigger shape against a shape of another actor, status 1 enter, 2
//   leave, 4 stay (every step while inside), only when at least one of the two actors is dynamic
//   or kinematic; two triggers never meet.
// - Pairs are reported in creation order (actor 0 is the earlier actor), so runs repeat.
// - An actor or shape that is released is forgotten without a report.

#include <cstdint>
#include <vector>

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

class btCollisionDispatcher;

namespace PhysicsKit
{
class Scene;

class ContactReporter : public KitObject
{
public:
    explicit ContactReporter(const Scene& scene) : m_Scene(scene) {}

    void Run(btCollisionDispatcher& dispatcher, float dt, UserTriggerReport* triggers, UserContactReport* contacts);
    void ForgetActor(const Actor& actor);
    void ForgetShape(const Shape& shape);

    struct ActorPair
    {
        uint64_t key0, key1;
        Actor* actor0;
        Actor* actor1;
    };
    struct ShapePair
    {
        uint64_t key0, key1;
        Shape* trigger;
        Shape* other;
    };

private:
    struct ManifoldRef
    {
        uint64_t key0, key1;
        Actor* actor0;
        Actor* actor1;
        int manifold;
        bool swapped;  // the manifold's first object is actor 1
    };

    void GatherContacts(btCollisionDispatcher& dispatcher);
    void ReportTriggers(UserTriggerReport* report);
    void ReportContacts(btCollisionDispatcher& dispatcher, float dt, UserContactReport* report);

    const Scene& m_Scene;
    std::vector<ActorPair> m_Touching;  // sorted by key
    std::vector<ShapePair> m_Inside;    // sorted by key
    // Scratch of one pass, kept for its capacity.
    std::vector<ManifoldRef> m_Manifolds;
    std::vector<ShapePair> m_CurrentInside;
    std::vector<ActorPair> m_NextTouching;
    std::vector<ContactPoint> m_Points;
};
} // namespace PhysicsKit
