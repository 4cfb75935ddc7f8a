// The base of every managed engine object: the two fields the scripting host reads and writes
// (instance ID, then the native pointer), the engine's null and equality rules, and the object calls.
// The host finds both fields by name and writes them in place, so they stay first and in this order.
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

        // Fixed texts of the assembly; they only have to say that the source is null.
        const string kInstantiateNull = "The object you want to instantiate is null";
        const string kInstantiateAtNull = "The object to instantiate in place is null.";

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern bool CompareBaseObjectsInternal(Object lhs, Object rhs);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern Object Internal_CloneSingle(Object data);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Object INTERNAL_CALL_Internal_InstantiateSingle(Object data, ref Vector3 pos, ref Quaternion rot);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);

        // A wrapper whose native object is gone, or that never had one, counts as null here; the
        // host decides liveness, which may load the object on demand.
        static bool CompareBaseObjects(Object lhs, Object rhs)
        {
            // Two null references are equal without asking the host: the common test of an unset
            // field against null costs no internal call.
            if ((object)lhs == null && (object)rhs == null)
                return true;
            return CompareBaseObjectsInternal(lhs, rhs);
        }

        public static bool operator ==(Object x, Object y) { return CompareBaseObjects(x, y); }
        public static bool operator !=(Object x, Object y) { return !CompareBaseObjects(x, y); }
        public static implicit operator bool(Object exists) { return !CompareBaseObjects(exists, null); }

        // Declared in the order of their virtual slots: text form, hash, equality.
        [MethodImpl(MethodImplOptions.InternalCall)] public override extern string ToString();
        public override int GetHashCode() { return m_InstanceID; }
        // Anything that is not an engine object compares as null: true exactly when this wrapper is dead.
        public override bool Equals(object o) { return CompareBaseObjects(this, o as Object); }
        public int GetInstanceID() { return m_InstanceID; }

        // A plain reference test: a dead wrapper passes and fails later in the internal call.
        static void CheckNullArgument(object arg, string message)
        {
            if (arg == null)
                throw new ArgumentException(message);
        }

        public static Object Instantiate(Object original)
        {
            CheckNullArgument(original, kInstantiateNull);
            return Internal_CloneSingle(original);
        }

        public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
        {
            CheckNullArgument(original, kInstantiateAtNull);
            return Internal_InstantiateSingle(original, position, rotation);
        }

        static Object Internal_InstantiateSingle(Object data, Vector3 pos, Quaternion rot)
        {
            return INTERNAL_CALL_Internal_InstantiateSingle(data, ref pos, ref rot);
        }

        // Never destroys inside the call: the destruction waits for the delayed-call pass t seconds on.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Destroy(Object obj, float t);
        public static void Destroy(Object obj) { Destroy(obj, 0.0f); }

        public static void DestroyImmediate(Object obj) { DestroyImmediate(obj, false); }

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object[] FindObjectsOfType(Type type);

        // The internal call answers null, not an empty array, for a type that is no engine-object
        // type; that reaches the caller as the null-reference exception.
        public static Object FindObjectOfType(Type type)
        {
            Object[] objects = FindObjectsOfType(type);
            if (objects.Length > 0)
                return objects[0];
            return null;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DontDestroyOnLoad(Object target);
        public extern string name { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
