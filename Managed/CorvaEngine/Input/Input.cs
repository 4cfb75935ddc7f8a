// Keys, buttons, axes, mouse, typed text, acceleration, touches and the device
// orientation, all read from the engine's input state of the current frame.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Input
    {
        // Key codes 1..569; 0 is no key and answers false, any other value raises.
        public static bool GetKey(KeyCode key) { return GetKeyInt((int)key); }
        public static bool GetKeyDown(KeyCode key) { return GetKeyDownInt((int)key); }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool GetKeyInt(int key);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool GetKeyDownInt(int key);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float GetAxis(string axisName);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetButton(string buttonName);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetMouseButton(int button);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetMouseButtonDown(int button);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetMouseButtonUp(int button);
        public static extern Vector3 mousePosition { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string inputString { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string compositionString { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static Vector2 compositionCursorPos { set { INTERNAL_set_compositionCursorPos(ref value); } }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_compositionCursorPos(ref Vector2 value);
        public static extern Vector3 acceleration { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int touchCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        // An index outside 0..touchCount - 1 raises "Index out of bounds.".
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Touch GetTouch(int index);

        // A snapshot of this input frame's touches, a new array on every read, so a script may keep
        // or change it without touching what another read sees.
        public static Touch[] touches
        {
            get
            {
                int count = touchCount;
                Touch[] result = new Touch[count];
                for (int i = 0; i < count; ++i)
                    result[i] = GetTouch(i);
                return result;
            }
        }
        public static extern int deviceOrientation { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
