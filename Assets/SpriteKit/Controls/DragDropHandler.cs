// The kit's own drag-and-drop handlers: kept and handed out by the tracker, never called by it.
public delegate void DragDropHandler(QuibDragDropParams parms);
