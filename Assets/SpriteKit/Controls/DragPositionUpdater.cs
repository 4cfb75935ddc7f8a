// Moves a dragged object after its pointer.
public delegate void DragPositionUpdater(POINTER_INFO pointer);
