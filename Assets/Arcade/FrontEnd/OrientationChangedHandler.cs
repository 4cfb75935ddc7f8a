// Told the orientation the application now works in.
public delegate void OrientationChangedHandler(int orientation);
