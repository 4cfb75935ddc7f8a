// What the tests need beyond the public members: a second managed wrapper of a native object
// (a field-for-field copy, which the host never made and does not know), and a scripting call of
// a MonoBehaviour member on any object, which the managed types alone never allow.
using System;
using System.Collections;
using System.Reflection;
using System.Reflection.Emit;
using CorvaEngine;
using CorvaTests.ApplicationTests;

namespace CorvaTests.Objects
{
    static class Wrappers
    {
        static readonly MethodInfo s_MemberwiseClone =
            typeof(object).GetMethod("MemberwiseClone", BindingFlags.NonPublic | BindingFlags.Instance);
        static readonly FieldInfo s_CachedPtr =
            typeof(CorvaEngine.Object).GetField("m_CachedPtr", BindingFlags.NonPublic | BindingFlags.Instance);

        // A second wrapper with the same instance ID; without the pointer it is alive only when the
        // ID resolves through the object registry.
        public static T Twin<T>(T original, bool keepPointer) where T : CorvaEngine.Object
        {
            T twin = (T)s_MemberwiseClone.Invoke(original, null);
            if (!keepPointer)
                Disconnect(twin);
            return twin;
        }

        // Drops a twin's copy of the pointer, so that no stale address outlives the test.
        public static void Disconnect(CorvaEngine.Object twin)
        {
            s_CachedPtr.SetValue(twin, IntPtr.Zero);
        }

        public static bool HasPointer(CorvaEngine.Object o)
        {
            return (IntPtr)s_CachedPtr.GetValue(o) != IntPtr.Zero;
        }

        // MonoBehaviour.StartCoroutine called on an object of any class, as unverified code could:
        // a scriptable object is a script object to the engine and reaches its checks this way only.
        static Func<object, IEnumerator, Coroutine> s_StartWithEnumerator;
        static Func<object, string, Coroutine> s_StartByName;

        static Delegate CallOnAnyObject(Type delegateType, Type argument)
        {
            MethodInfo start = typeof(MonoBehaviour).GetMethod("StartCoroutine", new[] { argument });
            DynamicMethod call = new DynamicMethod("StartCoroutineOnAnyObject", typeof(Coroutine),
                                                   new[] { typeof(object), argument }, typeof(Wrappers).Module, true);
            ILGenerator il = call.GetILGenerator();
            il.Emit(OpCodes.Ldarg_0);
            il.Emit(OpCodes.Ldarg_1);
            il.Emit(OpCodes.Call, start);
            il.Emit(OpCodes.Ret);
            return call.CreateDelegate(delegateType);
        }

        public static Coroutine StartCoroutineOn(object target, IEnumerator routine)
        {
            if (s_StartWithEnumerator == null)
                s_StartWithEnumerator = (Func<object, IEnumerator, Coroutine>)CallOnAnyObject(
                    typeof(Func<object, IEnumerator, Coroutine>), typeof(IEnumerator));
            return s_StartWithEnumerator(target, routine);
        }

        public static Coroutine StartCoroutineOn(object target, string methodName)
        {
            if (s_StartByName == null)
                s_StartByName = (Func<object, string, Coroutine>)CallOnAnyObject(
                    typeof(Func<object, string, Coroutine>), typeof(string));
            return s_StartByName(target, methodName);
        }

        // The captured log entries containing the text.
        public static int LoggedWith(string text)
        {
            return CapturedLog.CountContaining(text);
        }
    }
}
