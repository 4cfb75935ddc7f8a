/*
 * Joins a holder to one list at a time, leaving the old list before reading the new index.
 */
#include "Runtime/Core/Objects/ObjectLink.h"

#include "Runtime/Core/Objects/ObjectLinkList.h"

void ObjectLink::Reset()
{
    if (!m_Target)
        return;
    m_Target->RemoveAt(m_Index);
    m_Target = nullptr;
    m_Index = -1;
}

void ObjectLink::LinkTo(ObjectLinkList& list)
{
    Reset();
    m_Target = &list;
    m_Index = list.GetCount();
    list.Append(this, -1);
}
