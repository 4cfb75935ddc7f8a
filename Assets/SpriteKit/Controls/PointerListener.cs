// A script's view of one pointer record of a frame, handed over by value.
public delegate void PointerListener(POINTER_INFO pointer);
