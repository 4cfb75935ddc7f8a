#pragma once
// Two-way links between objects that must learn when something they depend on changes or goes
// away (animation assets and their users). Each side stores where its back entry lives on the
// other side, so either side unlinks itself in constant time.
//
// Invariant: for the entry e at index i of list L, either e.backIndex is -1 and e.peer is an
// ObjectLink whose target is L and whose index is i, or e.peer is a list whose entry
// e.backIndex has peer L and back index i.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

class Object;
class ObjectLink;
struct MessageIdentifier;

class ObjectLinkList
{
public:
    struct Entry
    {
        void* peer;         // an ObjectLink when backIndex is -1, else an ObjectLinkList
        SInt32 backIndex;
    };

    explicit ObjectLinkList(Object* owner, int label = kMemBaseObject) : m_Owner(owner), m_Links(label) {}
    ~ObjectLinkList() { Clear(); }
    ObjectLinkList(const ObjectLinkList&) = delete;
    ObjectLinkList& operator=(const ObjectLinkList&) = delete;

    Object* GetOwner() const { return m_Owner; }
    int GetCount() const { return (int)m_Links.size(); }
    const Entry& GetEntry(int index) const { return m_Links[(size_t)index]; }

    // Moves the last entry into index and repairs its partner, then drops the last entry.
    void RemoveAt(int index);
    static void LinkMutual(ObjectLinkList& a, ObjectLinkList& b);
    // Unlinks every peer (holders are reset, lists lose their back entry), then frees the array.
    void Clear();
    // Delivers the message to the owner of every peer, last entry first; handlers may unlink.
    void NotifyAll(const MessageIdentifier& message);
    void Reserve(int count) { m_Links.reserve((size_t)count); }
    // The links array itself, for callers that hand it storage they keep (and for tests).
    dynamic_array<Entry>& GetLinks() { return m_Links; }

private:
    friend class ObjectLink;
    void Append(void* peer, SInt32 backIndex);

    Object* m_Owner;
    dynamic_array<Entry> m_Links;
};

// Delivers a message with empty data to an object through its class's message handlers.
void DeliverLinkMessage(Object& receiver, const MessageIdentifier& message);
