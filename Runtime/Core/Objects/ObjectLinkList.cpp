/*
 * Keeps links whose two ends know each other's position, so either end can be removed without a
 * search. A backIndex of -1 marks the peer as an ObjectLink; otherwise the peer is another list
 * and backIndex is the position of its matching entry. Each move of an entry must therefore update
 * the peer.
 */
#include "Runtime/Core/Objects/ObjectLinkList.h"

#include <algorithm>

#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectLink.h"

void ObjectLinkList::Append(void* peer, SInt32 backIndex)
{
    m_Links.push_back(Entry{peer, backIndex});
}

void ObjectLinkList::RemoveAt(int index)
{
    const int last = (int)m_Links.size() - 1;
    if (index < 0 || index > last)
        return;
    // The last entry fills the gap, so order is not kept. Removing index 0 of three moves entry 2
    // to 0 and tells its peer. The removed entry's own peer is left to the caller.
    if (index != last)
    {
        const Entry moved = m_Links[(size_t)last];
        m_Links[(size_t)index] = moved;
        if (moved.backIndex == -1)
            static_cast<ObjectLink*>(moved.peer)->m_Index = index;
        else
            static_cast<ObjectLinkList*>(moved.peer)->m_Links[(size_t)moved.backIndex].backIndex = index;
    }
    m_Links.pop_back();
}

void ObjectLinkList::LinkMutual(ObjectLinkList& a, ObjectLinkList& b)
{
    // Both sizes are read before the list in question grows. With 2 links in a and 5 in b, a gets
    // {&b, 5} and b gets {&a, 2}.
    const SInt32 aIndex = (SInt32)a.m_Links.size();
    a.Append(&b, (SInt32)b.m_Links.size());
    b.Append(&a, aIndex);
}

void ObjectLinkList::Clear()
{
    for (size_t i = 0; i < m_Links.size(); ++i)
    {
        const Entry entry = m_Links[i];
        if (entry.backIndex == -1)
        {
            ObjectLink* holder = static_cast<ObjectLink*>(entry.peer);
            holder->m_Target = nullptr;
            holder->m_Index = -1;
        }
        else
        {
            // Removing the back entry may move another of the peer's entries; only its own
            // bookkeeping changes, never this list's entries.
            static_cast<ObjectLinkList*>(entry.peer)->RemoveAt(entry.backIndex);
        }
    }
    m_Links.clear();
}

void ObjectLinkList::NotifyAll(const MessageIdentifier& message)
{
    // Runs backwards because removal pulls the last entry, already notified, into the gap. If the
    // handler at position 2 of four unlinks itself, entry 3 lands there and the walk continues at
    // 1.
    int position = (int)m_Links.size() - 1;
    while (position >= 0)
    {
        const Entry entry = m_Links[(size_t)position];
        Object* owner = entry.backIndex == -1 ? static_cast<ObjectLink*>(entry.peer)->GetOwner()
                                               : static_cast<ObjectLinkList*>(entry.peer)->GetOwner();
        if (owner)
            DeliverLinkMessage(*owner, message);
        // A handler may have removed more than its own link: never start past the end.
        position = std::min((int)m_Links.size() - 1, position - 1);
    }
}

void DeliverLinkMessage(Object& receiver, const MessageIdentifier& message)
{
    MessageHandler* handler = GetMessageHandler();
    MessageData data;
    // Without a handler, or a callback for this class and message, the message is dropped.
    if (handler && handler->HasMessageCallback(receiver.GetClassID(), message.messageIndex))
        handler->HandleMessage(&receiver, receiver.GetClassID(), message.messageIndex, data);
}
