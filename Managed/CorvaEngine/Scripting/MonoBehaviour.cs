// The script component: delayed and repeated calls and coroutines, under their registered names.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class MonoBehaviour : Behaviour
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern MonoBehaviour();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Invoke(string methodName, float time);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void InvokeRepeating(string methodName, float time, float repeatRate);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void CancelInvoke(string methodName);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_CancelInvokeAll();
        public void CancelInvoke() { Internal_CancelInvokeAll(); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Coroutine StartCoroutine_Auto(IEnumerator routine);
        public Coroutine StartCoroutine(IEnumerator routine) { return StartCoroutine_Auto(routine); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Coroutine StartCoroutine(string methodName, object value);
        public Coroutine StartCoroutine(string methodName) { return StartCoroutine(methodName, null); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void StopCoroutine(string methodName);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void StopAllCoroutines();
    }
}
