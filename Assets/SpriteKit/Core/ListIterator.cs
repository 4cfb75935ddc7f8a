// A cursor over a QuibLinkedList, handed out by the list from its pool and given back when it
// reaches the end (or by End when abandoned). The list moves it off an item that is removed.
public class ListIterator<T> where T : class, IListItem<T>
{
    T current;
    QuibLinkedList<T> list;

    public bool Begin(QuibLinkedList<T> list)
    {
        this.list = list;
        current = list.Head;
        return list.Empty;
    }

    public bool Done { get { return current == null; } }

    public bool Next()
    {
        if (current != null)
            current = current.Next;
        if (current == null)
            list.End(this);
        return current != null;
    }

    public bool NextNoReturn()
    {
        current = current.Next;
        return current != null;
    }

    public void End() { list.End(this); }

    public T Current { get { return current; } set { current = value; } }
    public QuibLinkedList<T> List { get { return list; } set { list = value; } }
}
