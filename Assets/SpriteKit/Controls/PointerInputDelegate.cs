// A control's input listener: sees the pointer record the control handles, and may change it.
public delegate void PointerInputDelegate(ref POINTER_INFO pointer);
