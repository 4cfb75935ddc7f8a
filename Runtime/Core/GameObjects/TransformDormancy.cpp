// Dormant subtrees: a deactivated child is left out of its parent's change walks. Those walks
// would drop its caches, set its "has changed" and tell its listeners; instead a dormant subtree
// keeps no cache at all, its "has changed" adds what the walks its parent made since it went
// dormant (or last caught up) would have set, and its listeners are told once when it wakes, with
// every flag its parent's walks carried past it. Each walk that leaves a dormant child out stamps
// the parent with a new epoch, later than any a dormant child went dormant or caught up at.
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/GameObjects/TransformWalk.h"

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

UInt32 Transform::s_WalkStamp = 0;
UInt32 Transform::s_DormantEpoch = 0;

namespace
{
// Corrupt data may link a cycle of parents; no walk up goes further than this.
constexpr int kMaxChainLength = 100000;
} // namespace

TransformDormancy& Transform::Dormancy()
{
    if (!m_Dormancy)
        m_Dormancy = new (MallocWithLabel(sizeof(TransformDormancy), alignof(TransformDormancy), kMemTransform, 0,
                                          __FILE__, __LINE__)) TransformDormancy();
    return *m_Dormancy;
}

void Transform::FreeDormancy()
{
    if (!m_Dormancy)
        return;
    m_Dormancy->~TransformDormancy();
    FreeWithLabel(m_Dormancy, kMemTransform);
    m_Dormancy = nullptr;
}

void Transform::ChildrenChanged()
{
    if (m_Dormancy)
        m_Dormancy->bitsValid = false;
}

void Transform::SetDormantBit(Transform& child, bool dormant)
{
    if (!m_Dormancy || !m_Dormancy->bitsValid)
        return;
    dynamic_array<UInt64>& bits = m_Dormancy->bits;
    UInt32& hint = child.Dormancy().siblingHint;
    size_t index = hint;
    if (index >= m_Children.size() || m_Children[index].GetIfResolved() != &child)
    {
        index = m_Children.size();
        for (size_t i = 0; i < m_Children.size(); ++i)
            if (m_Children[i].GetIfResolved() == &child)
            {
                index = i;
                break;
            }
        if (index == m_Children.size())
        {
            m_Dormancy->bitsValid = false;
            return;
        }
        hint = (UInt32)index;
    }
    const UInt64 bit = 1ull << (index % 64);
    if (dormant)
        bits[index / 64] |= bit;
    else
        bits[index / 64] &= ~bit;
}

void Transform::EnterDormancy()
{
    Transform* parent = m_Father.GetIfResolved();
    if (m_DormantRoot || !parent || parent == this)
        return;
    WalkSubtree([](Transform& transform, int) {
        transform.m_UnderDormant = 1;
        transform.m_CacheValid = 0;
    });
    m_DormantRoot = 1;
    TransformDormancy& own = Dormancy();
    own.dormantEpoch = own.hasChangedEpoch = s_DormantEpoch;
    parent->Dormancy();
    parent->SetDormantBit(*this, true);
}

void Transform::CatchUpDormantRoot()
{
    const Transform* parent = m_Father.GetIfResolved();
    TransformDormancy& own = Dormancy();
    if (parent && parent->m_Dormancy && parent->m_Dormancy->skipEpoch > own.hasChangedEpoch)
        WalkSubtree([](Transform& transform, int) { transform.m_HasChanged = 1; });
    own.hasChangedEpoch = s_DormantEpoch;
}

void Transform::LeaveDormancy()
{
    if (!m_DormantRoot)
        return;
    CatchUpDormantRoot();
    m_DormantRoot = 0;
    Transform* parent = m_Father.GetIfResolved();
    const bool missed = parent && parent->m_Dormancy && parent->m_Dormancy->skipEpoch > Dormancy().dormantEpoch;
    // Below another dormant root the subtree stays without caches.
    if (!(parent && parent->m_UnderDormant))
    {
        std::vector<Transform*> nested;
        WalkSubtree([&nested](Transform& transform, int depth) {
            transform.m_UnderDormant = 0;
            if (depth > 0 && transform.m_DormantRoot)
                nested.push_back(&transform);
        });
        for (Transform* root : nested)
            root->WalkSubtree([](Transform& transform, int) { transform.m_UnderDormant = 1; });
    }
    if (parent)
        parent->SetDormantBit(*this, false);
    if (!missed)
        return;
    // The listeners hear of the moves they missed, in the walks' order, the flags of all of
    // them at once; "has changed" is already caught up (a script may have cleared it since).
    const int flags = (int)parent->m_Dormancy->skippedFlags;
    std::vector<Transform*> listeners;
    WalkSubtree([&listeners](Transform& transform, int) {
        transform.m_CacheValid = 0;
        if (transform.m_ChangeListener)
            listeners.push_back(&transform);
    });
    const int selfID = GetInstanceID();
    for (Transform* transform : listeners)
    {
        Corva::GameObject* gameObject = transform->GetGameObject();
        if (!gameObject)
            continue;
        MessageData data;
        data.type = kParamInt;
        data.value = transform == this ? flags : flags | kPositionChanged;
        gameObject->SendMessage(kOnTransformChanged, data);
        // A listener may destroy the subtree it is in.
        if (selfID != 0 && FindInstanceID(selfID) != this)
            return;
    }
}

void Transform::WakeDormantAbove(Transform* transform)
{
    for (int steps = 0; transform && transform->m_UnderDormant && steps < kMaxChainLength; ++steps)
    {
        Transform* parent = transform->m_Father.GetIfResolved();
        transform->LeaveDormancy();
        transform = parent;
    }
}

bool Transform::DormantChangePending() const
{
    int steps = 0;
    for (const Transform* t = this; t && t->m_UnderDormant && steps < kMaxChainLength;
         t = t->m_Father.GetIfResolved(), ++steps)
    {
        const Transform* parent = t->m_Father.GetIfResolved();
        if (t->m_DormantRoot && parent && parent->m_Dormancy && t->m_Dormancy &&
            parent->m_Dormancy->skipEpoch > t->m_Dormancy->hasChangedEpoch)
            return true;
    }
    return false;
}

void Transform::SetHasChanged(bool changed)
{
    // Cleared on one transform of a dormant subtree: the subtree first takes what it missed, so
    // that only this one reads false.
    if (!changed)
    {
        int steps = 0;
        for (Transform* t = this; t && t->m_UnderDormant && steps < kMaxChainLength;
             t = t->m_Father.GetIfResolved(), ++steps)
            if (t->m_DormantRoot)
                t->CatchUpDormantRoot();
    }
    m_HasChanged = changed ? 1 : 0;
}
