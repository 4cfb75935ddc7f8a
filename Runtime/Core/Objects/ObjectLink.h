#pragma once
// A one-way holder of one link into an ObjectLinkList; the list's entry points back at it.

#include "Runtime/Core/BaseTypes.h"

class Object;
class ObjectLinkList;

class ObjectLink
{
public:
    explicit ObjectLink(Object* owner) : m_Owner(owner) {}
    ~ObjectLink() { Reset(); }
    ObjectLink(const ObjectLink&) = delete;
    ObjectLink& operator=(const ObjectLink&) = delete;

    Object* GetOwner() const { return m_Owner; }
    ObjectLinkList* GetTarget() const { return m_Target; }
    SInt32 GetIndex() const { return m_Index; }

    // Leaves the target list, if any.
    void Reset();
    // Leaves the current target (so linking to the same list again moves the entry to its end).
    void LinkTo(ObjectLinkList& list);

private:
    friend class ObjectLinkList;
    Object* m_Owner;
    ObjectLinkList* m_Target = nullptr;
    SInt32 m_Index = -1;
};
