// The base of every game script: delayed and repeated calls, coroutines and a logging shortcut,
// under their registered names. The host creates script instances itself; the constructor is an
// internal call so that its native side sees every one.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class MonoBehaviour : Behaviour
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern MonoBehaviour();

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_CancelInvokeAll();
        public void CancelInvoke() { Internal_CancelInvokeAll(); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void CancelInvoke(string methodName);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Invoke(string methodName, float time);
        // A repeat rate neither 0 nor above 0.00001 raises CorvaException (NaN included).
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void InvokeRepeating(string methodName, float time, float repeatRate);

        // Null, and an error logged, when the script has no active game object to run it.
        [MethodImpl(MethodImplOptions.InternalCall)] extern Coroutine StartCoroutine_Auto(IEnumerator routine);
        public Coroutine StartCoroutine(IEnumerator routine) { return StartCoroutine_Auto(routine); }
        public Coroutine StartCoroutine(string methodName) { return StartCoroutine(methodName, null); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Coroutine StartCoroutine(string methodName, object value);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void StopCoroutine(string methodName);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void StopAllCoroutines();

        public static void LogMessage(object message) { Debug.Log(message); }
    }
}
