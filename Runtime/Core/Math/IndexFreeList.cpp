/*
 * Keeps the free IDs as a linked list inside m_Links: Allocate pops the head, growing the table
 * when the list runs out, and Free pushes.
 */
#include "Runtime/Core/Math/IndexFreeList.h"

IndexFreeList::IndexFreeList() : m_Links(kDynamicArrayDefaultLabel)
{
    m_Links.push_back(2);  // slot 0 is a placeholder
    m_Next = 1;
}

int32_t IndexFreeList::Allocate()
{
    if (size_t(m_Next) == m_Links.size())
        m_Links.push_back(m_Next + 1);
    int32_t result = m_Next;
    m_Next = m_Links[size_t(result)];
    return result;
}

void IndexFreeList::Free(int32_t id)
{
    m_Links[size_t(id)] = m_Next;
    m_Next = id;
}
