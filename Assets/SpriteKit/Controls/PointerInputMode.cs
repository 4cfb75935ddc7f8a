// Which pointers the UI manager has and how it polls them.
public enum PointerInputMode
{
    MouseOnly = 0,
    TouchOnly = 1,
    TouchWithEditorSlot = 2,
    PointingOnly = 3,
    MouseAndPointing = 4,
    TouchAndPointing = 5,
}
