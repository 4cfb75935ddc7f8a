// The draggable panel's three looks.
public enum DraggablePanelState
{
    NORMAL = 0,
    OVER = 1,
    DRAGGING = 2,
}
