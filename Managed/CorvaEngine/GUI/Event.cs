// One input event of the immediate-mode GUI: a managed handle on a native event record, kept in
// its only field, which native code finds as the first field and reads in place. The class also
// holds the event GUI code reads during a pass, and builds key events from short key texts.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Event
    {
        internal IntPtr m_Ptr;

        static Event s_Current;
        static Event s_MasterEvent;
        // Key name to its case of KeyboardEvent's table; built on first use.
        static Dictionary<string, int> s_KeyNames;

        public Event() { Init(); }

        public Event(Event other)
        {
            if (ReferenceEquals(other, null))
                throw new ArgumentException("An event cannot be copied from null.", "other");
            InitCopy(other);
        }

        // Adopts a record someone else owns, so this event must never free it.
        internal Event(IntPtr nativeRecord)
        {
            InitPtr(nativeRecord);
            GC.SuppressFinalize(this);
        }

        ~Event()
        {
            if (m_Ptr != IntPtr.Zero)
                Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitCopy(Event other);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitPtr(IntPtr nativeRecord);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Cleanup();

        // The stored type, unfiltered.
        public extern EventType rawType { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        // The type as the GUI state lets the current controls see it.
        public extern EventType type
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] public extern EventType GetTypeForControl(int controlID);

        public Vector2 mousePosition
        {
            get { Vector2 value; Internal_GetMousePosition(out value); return value; }
            set { INTERNAL_CALL_Internal_SetMousePosition(this, ref value); }
        }

        public Vector2 delta
        {
            get { Vector2 value; Internal_GetMouseDelta(out value); return value; }
            set { INTERNAL_CALL_Internal_SetMouseDelta(this, ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_GetMousePosition(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_SetMousePosition(Event self, ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_GetMouseDelta(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_SetMouseDelta(Event self, ref Vector2 value);

        // GUI code has no rays; scripts that ask get a fixed one.
        public Ray mouseRay
        {
            get { return new Ray(Vector3.up, Vector3.up); }
            set { }
        }

        public extern int button
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern EventModifiers modifiers
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float pressure
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int clickCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern char character
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern string commandName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern KeyCode keyCode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // The flag getters test their bit in place: a read of the record and a mask, as cheap as the
        // bare read.
        void SetModifier(EventModifiers bit, bool on)
        {
            if (on)
                modifiers |= bit;
            else
                modifiers &= ~bit;
        }

        public bool shift { get { return (modifiers & EventModifiers.Shift) != 0; } set { SetModifier(EventModifiers.Shift, value); } }
        public bool control { get { return (modifiers & EventModifiers.Control) != 0; } set { SetModifier(EventModifiers.Control, value); } }
        public bool alt { get { return (modifiers & EventModifiers.Alt) != 0; } set { SetModifier(EventModifiers.Alt, value); } }
        public bool command { get { return (modifiers & EventModifiers.Command) != 0; } set { SetModifier(EventModifiers.Command, value); } }
        public bool capsLock { get { return (modifiers & EventModifiers.CapsLock) != 0; } set { SetModifier(EventModifiers.CapsLock, value); } }
        public bool numeric { get { return (modifiers & EventModifiers.Numeric) != 0; } set { SetModifier(EventModifiers.Numeric, value); } }
        public bool functionKey { get { return (modifiers & EventModifiers.FunctionKey) != 0; } }

        public bool isKey
        {
            get { EventType t = type; return t == EventType.KeyDown || t == EventType.KeyUp; }
        }

        public bool isMouse
        {
            get { EventType t = type; return t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseMove || t == EventType.MouseDrag; }
        }

        static Event MasterEvent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            return s_MasterEvent;
        }

        // Every assignment rebinds the native GUI state to the stored event's record, so native and
        // managed GUI code read the same event.
        public static Event current
        {
            get { return s_Current; }
            set
            {
                s_Current = value ?? MasterEvent();
                Internal_SetNativeEvent(s_Current.m_Ptr);
            }
        }

        // Called by the engine by name.
        static void Internal_MakeMasterEventCurrent()
        {
            s_Current = MasterEvent();
            Internal_SetNativeEvent(s_Current.m_Ptr);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetNativeEvent(IntPtr nativeRecord);

        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Use();

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool PopEvent(Event outEvent);

        public static Event KeyboardEvent(string key)
        {
            Event evt = new Event();
            evt.type = EventType.KeyDown;
            if (string.IsNullOrEmpty(key))
                return evt;
            int start = 0;
            EventModifiers prefix = EventModifiers.None;
            for (; start < key.Length; ++start)
            {
                EventModifiers bit = KeyboardEventNames.PrefixModifier(key[start]);
                if (bit == EventModifiers.None)
                    break;
                prefix |= bit;
            }
            evt.modifiers |= prefix;
            string rest = key.Substring(start).ToLowerInvariant();
            int which = KeyboardEventNames.CaseOf(ref s_KeyNames, rest);
            if (which >= 0)
            {
                KeyboardEventNames.Apply(evt, which);
                return evt;
            }
            if (rest.Length == 1)
            {
                evt.character = rest[0];
                evt.keyCode = (KeyCode)rest[0];
                if (evt.modifiers != EventModifiers.None)
                    evt.character = '\0';
                return evt;
            }
            KeyCode code;
            if (KeyboardEventNames.TryParseKeyCode(rest, out code))
                evt.keyCode = code;
            else
                Debug.LogError(TextFormatting.Format("No key is named \"{0}\"; the keyboard event has no key code.", key));
            return evt;
        }

        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            if (obj.GetType() != GetType())
                return false;
            Event other = (Event)obj;
            if (type != other.type || modifiers != other.modifiers)
                return false;
            if (isKey)
                return keyCode == other.keyCode && modifiers == other.modifiers;
            if (isMouse)
                return mousePosition == other.mousePosition;
            return false;
        }

        // Mouse events hash without their position: two positions within Vector2's equality
        // tolerance are equal events, and hashing the position could still set them apart.
        public override int GetHashCode()
        {
            int value = 1;
            if (isKey)
                value = (ushort)keyCode;
            return (value * 37) | (int)modifiers;
        }

        public override string ToString()
        {
            if (isKey)
            {
                if (character == '\0')
                    return TextFormatting.Format("Event {0}: modifiers {1}, key code {2}", type, modifiers, keyCode);
                return "Event " + type + ": character " + (int)character + ", modifiers " + modifiers + ", key code " + keyCode;
            }
            if (isMouse)
                return TextFormatting.Format("Event {0}: position {1}, modifiers {2}", type, mousePosition, modifiers);
            EventType t = type;
            if (t == EventType.ValidateCommand || t == EventType.ExecuteCommand)
                return TextFormatting.Format("Event {0}: command \"{1}\"", t, commandName);
            return t.ToString();
        }
    }
}
