// The drag-and-drop settings and actions of a UI object, most of them passed to its tracker.
using CorvaEngine;

public interface IDragDropObject : IUserDataHolder
{
    bool Draggable { get; set; }
    int DropLayers { get; set; }
    bool DragActive { get; set; }
    GameObject HoverTarget { get; set; }
    bool DropAccepted { get; set; }
    float DragLift { get; set; }
    int DragReturnEasing { get; set; }
    float DragReturnDuration { get; set; }
    void FollowPointer(POINTER_INFO pointer);
    void AbortDrag();
    void RaiseDragDropEvent(QuibDragDropParams parms);
    void AddDropListener(DragDropListener listener);
    void RemoveDropListener(DragDropListener listener);
    void SetDropListener(DragDropListener listener);
    void SetDropHandler(DragDropHandler handler);
    void AddDropHandler(DragDropHandler handler);
    void RemoveDropHandler(DragDropHandler handler);
    DragDropHandler GetDropHandler();
}
