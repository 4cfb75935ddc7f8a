// One drag-and-drop event: its kind, the object dragged and the pointer record behind it (all zero
// for the events the tracker makes itself).
public struct QuibDragDropParams
{
    public DragDropEvent dragEvent;
    public IUIObject dragObject;
    public POINTER_INFO pointer;

    public QuibDragDropParams(DragDropEvent dragEvent, IUIObject dragObject, POINTER_INFO pointer)
    {
        this.dragEvent = dragEvent;
        this.dragObject = dragObject;
        this.pointer = pointer;
    }
}
