#pragma once
// An intrusive, circular, doubly linked list. The member object embeds a ListNode (one per list
// it can be in) and unlinks itself in O(1) without knowing which list holds it. A node whose
// previous link is null is in no list; a List is a self-linked head node without owner.
//
// Lists that call out to their members while walking (behaviour managers, renderer and light
// lists) move each node to its destination before the call, so that a member may leave or join
// any list from inside the call.

template <class T>
class ListNode
{
public:
    explicit ListNode(T* owner = nullptr) : m_Owner(owner) {}
    // A member destroyed while still linked must not leave a dangling link behind.
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Prev != nullptr; }
    T* GetData() const { return m_Owner; }
    void SetData(T* owner) { m_Owner = owner; }
    ListNode* GetNext() const { return m_Next; }
    ListNode* GetPrev() const { return m_Prev; }

    // Unlinks from whatever list holds the node; a node in no list is left alone.
    void RemoveFromList()
    {
        if (!m_Prev)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

    // Links the node just before position (unlinking it first); linking a node before itself
    // does nothing.
    void InsertBefore(ListNode& position)
    {
        if (&position == this)
            return;
        RemoveFromList();
        m_Prev = position.m_Prev;
        m_Next = &position;
        position.m_Prev->m_Next = this;
        position.m_Prev = this;
    }

    // Forgets both links without touching the neighbours (used when the whole list goes away).
    void ClearLinks()
    {
        m_Prev = nullptr;
        m_Next = nullptr;
    }

private:
    template <class>
    friend class List;

    ListNode* m_Prev = nullptr;
    ListNode* m_Next = nullptr;
    T* m_Owner;
};

template <class T>
class List
{
public:
    typedef ListNode<T> Node;

    List() { m_Head.m_Prev = m_Head.m_Next = &m_Head; }
    // The members outlive the list: each is left unlinked.
    ~List() { ClearLinksOfAll(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool empty() const { return m_Head.m_Next == &m_Head; }
    Node* first() const { return empty() ? nullptr : m_Head.m_Next; }
    Node* last() const { return empty() ? nullptr : m_Head.m_Prev; }
    // Walking: for (Node* n = list.begin(); n != list.end(); n = n->GetNext()).
    Node* begin() const { return m_Head.m_Next; }
    const Node* end() const { return &m_Head; }
    Node* end() { return &m_Head; }

    void push_back(Node& node) { node.InsertBefore(m_Head); }
    void push_front(Node& node) { node.InsertBefore(*m_Head.m_Next); }

    // Moves every node of other, in order, to the end of this list; other becomes empty.
    void splice_back(List& other)
    {
        if (other.empty() || &other == this)
            return;
        Node* firstNode = other.m_Head.m_Next;
        Node* lastNode = other.m_Head.m_Prev;
        other.m_Head.m_Prev = other.m_Head.m_Next = &other.m_Head;
        firstNode->m_Prev = m_Head.m_Prev;
        lastNode->m_Next = &m_Head;
        m_Head.m_Prev->m_Next = firstNode;
        m_Head.m_Prev = lastNode;
    }

    // Moves the first node to the end of destination; the list must not be empty. The walking
    // lists' step: one node from the pass's own list back to its home list before its call.
    Node& move_front_to_back(List& destination)
    {
        Node* node = m_Head.m_Next;
        m_Head.m_Next = node->m_Next;
        node->m_Next->m_Prev = &m_Head;
        node->m_Prev = destination.m_Head.m_Prev;
        node->m_Next = &destination.m_Head;
        destination.m_Head.m_Prev->m_Next = node;
        destination.m_Head.m_Prev = node;
        return *node;
    }

    // Clears the links of every member and empties the list.
    void ClearLinksOfAll()
    {
        Node* node = m_Head.m_Next;
        while (node != &m_Head)
        {
            Node* next = node->m_Next;
            node->ClearLinks();
            node = next;
        }
        m_Head.m_Prev = m_Head.m_Next = &m_Head;
    }

    int size_slow() const
    {
        int count = 0;
        for (const Node* node = m_Head.m_Next; node != &m_Head; node = node->m_Next)
            ++count;
        return count;
    }

private:
    Node m_Head;
};
