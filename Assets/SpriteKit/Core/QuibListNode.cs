// Lets a value that carries no links of its own sit in a QuibLinkedList.
public class QuibListNode<T> : IListItem<QuibListNode<T>>
{
    QuibListNode<T> prev;
    QuibListNode<T> next;
    public T val;

    public QuibListNode(T value) { val = value; }

    public QuibListNode<T> Prev { get { return prev; } set { prev = value; } }
    public QuibListNode<T> Next { get { return next; } set { next = value; } }
}
