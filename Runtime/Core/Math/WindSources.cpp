/*
 * Keeps caller-owned nodes in a circular list around a sentinel head and sums the wind force of
 * their sources. Linking allocates nothing, and a null next pointer marks a node as unlinked.
 * Nothing here locks, so callers must serialise changes and queries.
 */
#include "Runtime/Core/Math/WindSources.h"

namespace
{
WindTimeFunction g_WindTimeFunction = nullptr;
}  // namespace

WindSourceList::WindSourceList()
{
    m_Head.prev = m_Head.next = &m_Head;
}

WindSourceList::~WindSourceList()
{
    Clear();
}

void WindSourceList::PushBack(WindSourceNode& node)
{
    // Adding a linked node again moves it to the tail; otherwise its old neighbours would still
    // point at it.
    if (node.IsInList())
        Remove(node);
    node.prev = m_Head.prev;
    node.next = &m_Head;
    m_Head.prev->next = &node;
    m_Head.prev = &node;
}

void WindSourceList::Remove(WindSourceNode& node)
{
    // Makes a second removal harmless. The unlinking uses only the node's neighbours, so it works
    // for whichever list holds it.
    if (!node.IsInList())
        return;
    node.prev->next = node.next;
    node.next->prev = node.prev;
    node.prev = node.next = nullptr;
}

void WindSourceList::Clear()
{
    WindSourceNode* n = m_Head.next;
    while (n != &m_Head)
    {
        // Read before the links are cleared, or the walk would lose its way.
        WindSourceNode* next = n->next;
        n->prev = n->next = nullptr;
        n = next;
    }
    m_Head.prev = m_Head.next = &m_Head;
}

WindSourceList& GetWindSourceList()
{
    // Built on first use, so that static constructors of other files may already add sources;
    // torn down at exit, which unlinks whatever is left.
    static WindSourceList list;
    return list;
}

void SetWindTimeFunction(WindTimeFunction function)
{
    g_WindTimeFunction = function;
}

Vector4f ComputeWindAtBounds(const AABB& bounds, float time)
{
    const WindSourceList& list = GetWindSourceList();
    Vector4f sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (const WindSourceNode* n = list.begin(); n != list.end(); n = n->next)
        if (n->source)
            sum = sum + n->source->ComputeWindForce(bounds, time);
    return sum;
}

Vector4f ComputeWindAtBounds(const AABB& bounds)
{
    // With no nodes, the time function is not called.
    if (GetWindSourceList().IsEmpty())
        return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    const float time = g_WindTimeFunction ? static_cast<float>(g_WindTimeFunction()) : 0.0f;
    return ComputeWindAtBounds(bounds, time);
}
