#pragma once
// An ordered set of behaviour lists, one pair per execution order: the active list the pass
// walks and the pending list that behaviours join. Behaviours joining during a pass wait in the
// pending list for the next pass; a behaviour leaving during a pass is not called again in it.

#include <map>

#include "Runtime/Core/GameObjects/Behaviour.h"

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    // Unlinks every remaining node, so that behaviours destroyed later find their nodes unlinked.
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // Runs one phase.
    virtual void Update() = 0;

    // Queues the node at the end of the pending list of that order; leaving is
    // BehaviourListNode::RemoveFromList.
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    // Members of all lists, active and pending (for tests and diagnostics).
    int CountMembers() const;

protected:
    // Integrates the pending lists, then calls the operation on every active member, orders
    // ascending. Instantiated for Update, FixedUpdate and LateUpdate, so the call is a plain
    // virtual call.
    template <void (Behaviour::*Operation)()>
    void RunPass();

private:
    struct Lists
    {
        List<Behaviour> active;
        List<Behaviour> pending;
    };
    std::map<int, Lists> m_Lists;
};
