// The base of every managed engine object: the two fields the scripting host reads and writes
// (instance ID, then the native pointer), the engine's null and equality rules, and the object calls.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        int m_InstanceID;
        IntPtr m_CachedPtr;

        public int GetInstanceID() { return m_InstanceID; }

        static bool CompareBaseObjects(Object lhs, Object rhs) { return CompareBaseObjectsInternal(lhs, rhs); }
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern bool CompareBaseObjectsInternal(Object lhs, Object rhs);

        public static bool operator ==(Object x, Object y) { return CompareBaseObjects(x, y); }
        public static bool operator !=(Object x, Object y) { return !CompareBaseObjects(x, y); }
        public override bool Equals(object o) { return CompareBaseObjects(this, o as Object); }
        public override int GetHashCode() { return m_InstanceID; }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern Object Internal_CloneSingle(Object data);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Object INTERNAL_CALL_Internal_InstantiateSingle(Object data, ref Vector3 pos, ref Quaternion rot);
        public static Object Instantiate(Object data, Vector3 pos, Quaternion rot) { return INTERNAL_CALL_Internal_InstantiateSingle(data, ref pos, ref rot); }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Destroy(Object obj, float t);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object[] FindObjectsOfType(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DontDestroyOnLoad(Object target);
        public extern string name { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public override extern string ToString();
    }
}
