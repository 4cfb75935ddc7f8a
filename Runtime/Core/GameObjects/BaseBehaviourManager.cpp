#include "Runtime/Core/GameObjects/BaseBehaviourManager.h"

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Lists)
    {
        entry.second.active.ClearLinksOfAll();
        entry.second.pending.ClearLinksOfAll();
    }
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    // The map node holds both heads, so this is the only allocation for the order.
    Lists& lists = m_Lists[executionOrder];
    lists.pending.push_back(node);
}

int BaseBehaviourManager::CountMembers() const
{
    int count = 0;
    for (const auto& entry : m_Lists)
        count += entry.second.active.size_slow() + entry.second.pending.size_slow();
    return count;
}

template <void (Behaviour::*Operation)()>
void BaseBehaviourManager::RunPass()
{
    for (auto& entry : m_Lists)
        entry.second.active.splice_back(entry.second.pending);

    // Map iterators stay valid when a call adds an order.
    for (auto it = m_Lists.begin(); it != m_Lists.end(); ++it)
    {
        List<Behaviour>& active = it->second.active;
        if (active.empty())
            continue;
        // The pass's own list: each node goes back to the active list before its call, so a
        // call may unlink any node (its own included) in O(1).
        List<Behaviour> running;
        running.splice_back(active);
        while (!running.empty())
        {
            BehaviourListNode& node = running.move_front_to_back(active);
            (node.GetData()->*Operation)();
        }
    }
}

template void BaseBehaviourManager::RunPass<&Behaviour::Update>();
template void BaseBehaviourManager::RunPass<&Behaviour::FixedUpdate>();
template void BaseBehaviourManager::RunPass<&Behaviour::LateUpdate>();
