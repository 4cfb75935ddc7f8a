// Told when a joystick takes a finger: the joystick and the finger.
public delegate void JoystickTouchHandler(Joystick source, int fingerId);
