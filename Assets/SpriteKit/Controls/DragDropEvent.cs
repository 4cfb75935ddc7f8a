// What a drag-and-drop event reports.
public enum DragDropEvent
{
    DragBegin = 0,
    Dragging = 1,
    OverTarget = 2,
    LeftTarget = 3,
    DragCancelled = 4,
    DragCancelDone = 5,
    Dropped = 6,
}
