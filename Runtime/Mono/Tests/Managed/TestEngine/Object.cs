// Stand-in for the engine assembly's object classes: only what the host reads and the tests use.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public partial class Object
    {
        int m_InstanceID;
        IntPtr m_CachedPtr;

        public int GetInstanceID() { return m_InstanceID; }
        public bool HasNativePointer() { return m_CachedPtr != IntPtr.Zero; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CompareBaseObjects(Object lhs, Object rhs);

        public static bool operator ==(Object x, Object y) { return CompareBaseObjects(x, y); }
        public static bool operator !=(Object x, Object y) { return !CompareBaseObjects(x, y); }
        public override bool Equals(object o) { return CompareBaseObjects(this, o as Object); }
        public override int GetHashCode() { return m_InstanceID; }
    }

    public partial class Component : Object {}
    public class Behaviour : Component
    {
        public extern bool enabled
        {
            [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)] get;
            [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)] set;
        }
    }
    public partial class MonoBehaviour : Behaviour {}
    public partial class ScriptableObject : Object {}
    public partial class GameObject : Object {}
    public partial class Transform : Component {}
    public partial class Camera : Behaviour {}
    public class Collider : Component {}
    public partial class Texture : Object {}
    public class RenderTexture : Texture {}
    public partial class Mesh : Object {}

    public class CorvaException : Exception
    {
        public CorvaException() : base() {}
        public CorvaException(string message) : base(message) {}
    }

    public static partial class UnhandledExceptionHandler
    {
        public static int registrations;

        static void RegisterUECatcher()
        {
            ++registrations;
        }
    }
}
