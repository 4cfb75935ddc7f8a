// The kit's intrusive doubly linked list: items carry their own links, so adding and removing
// never allocate. Iterators come from a pool that never shrinks; removing an item that iterators
// stand on moves them out of the way, so a walk may remove the item it is on.
using System.Collections.Generic;

public class QuibLinkedList<T> where T : class, IListItem<T>
{
    List<ListIterator<T>> busyIterators;
    List<ListIterator<T>> freeIterators;
    T head;
    T current;
    T next;
    int count;

    public QuibLinkedList()
    {
        busyIterators = new List<ListIterator<T>>();
        freeIterators = new List<ListIterator<T>>();
    }

    public int Count { get { return count; } }
    public bool Empty { get { return head == null; } }
    public T Head { get { return head; } }
    public T Current { get { return current; } set { current = value; } }

    public ListIterator<T> Begin()
    {
        ListIterator<T> it;
        if (freeIterators.Count > 0)
        {
            it = freeIterators[freeIterators.Count - 1];
            freeIterators.RemoveAt(freeIterators.Count - 1);
        }
        else
            it = new ListIterator<T>();
        busyIterators.Add(it);
        it.Begin(this);
        return it;
    }

    public void End(ListIterator<T> it)
    {
        if (busyIterators.Remove(it))
            freeIterators.Add(it);
    }

    public bool Rewind()
    {
        current = head;
        if (current == null)
        {
            next = null;
            return false;
        }
        next = current.Next;
        return true;
    }

    public bool MoveNext()
    {
        current = next;
        if (current != null)
            next = current.Next;
        return current != null;
    }

    public void Add(T item)
    {
        if (head != null)
        {
            item.Next = head;
            head.Prev = item;
        }
        head = item;
        ++count;
    }

    // Items are compared with the equality of their type (engine objects compare as the engine
    // does), which object.Equals reaches through the type's override. The same reference is the
    // same item under every such equality, and the usual case: it is answered without the call.
    static bool Same(T a, T b) { return ReferenceEquals(a, b) || (a != null && a.Equals(b)); }

    public void Remove(T item)
    {
        if (head == null || item == null)
            return;
        if (Same(head, item))
        {
            head = item.Next;
            // The new head must not keep a link back to the item that leaves the list.
            if (head != null)
                head.Prev = null;
            for (int i = 0; i < busyIterators.Count; ++i)
                if (Same(busyIterators[i].Current, item))
                    busyIterators[i].Current = item.Next;
        }
        else
        {
            for (int i = 0; i < busyIterators.Count; ++i)
                if (Same(busyIterators[i].Current, item))
                    busyIterators[i].Current = item.Prev;
            if (item.Next != null)
            {
                if (item.Prev != null)
                    item.Prev.Next = item.Next;
                item.Next.Prev = item.Prev;
            }
            else if (item.Prev != null)
                item.Prev.Next = null;
        }
        item.Next = null;
        item.Prev = null;
        --count;
    }

    public void Clear()
    {
        count = 0;
        if (head != null)
        {
            T item = head;
            while (item != null)
            {
                T following = item.Next;
                item.Prev = null;
                item.Next = null;
                item = following;
            }
            head = null;
        }
        current = null;
    }
}
