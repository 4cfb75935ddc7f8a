#pragma once
// Folds the fixture contacts Box2D reports during a step into one record per pair of colliders,
// with a small state machine that survives fixtures being rebuilt, and after the step sends the
// 2D collision and trigger messages to both sides.

#include <box2d/b2_world_callbacks.h>

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Runtime/Physics2D/ContactRecord2D.h"

class CollisionListener2D : public b2ContactListener
{
public:
    ~CollisionListener2D() override = default;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    void SendContactReports();
    void MarkContacts(Collider2D* collider, int state);
    void RemoveCollider(Collider2D* collider);
    void RemoveRigidbody(Rigidbody2D* body);

    // The record of a pair, null when the pair has none (for tests and tools).
    const ContactRecord2D* FindRecord(Collider2D* a, Collider2D* b) const;
    size_t GetRecordCount() const { return m_Contacts.size(); }

private:
    using Key = std::pair<Collider2D*, Collider2D*>;
    struct KeyHash
    {
        size_t operator()(const Key& key) const
        {
            return std::hash<const void*>()(key.first) * 31 + std::hash<const void*>()(key.second);
        }
    };
    static Key MakeKey(Collider2D* a, Collider2D* b);
    // The colliders of a Box2D contact and FindRecord's record of them, to change it.
    ContactRecord2D* RecordOf(b2Contact* contact, Collider2D*& a, Collider2D*& b);
    void SendReport(ContactRecord2D& report);

    std::unordered_map<Key, ContactRecord2D, KeyHash> m_Contacts;
    std::vector<ContactRecord2D> m_Reports;
};

CollisionListener2D& GetCollisionListener2D();
