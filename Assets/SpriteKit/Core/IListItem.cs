// The links an item of a QuibLinkedList carries itself.
public interface IListItem<T>
{
    T Prev { get; set; }
    T Next { get; set; }
}
