// Told about every drag-and-drop event of a control.
public delegate void DragDropListener(QuibDragDropParams parms);
