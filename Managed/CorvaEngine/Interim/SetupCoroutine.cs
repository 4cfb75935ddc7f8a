// Interim: the host's entries for calls it could not make itself: a one-argument call whose
// argument the engine could not convert goes through reflection.
using System;
using System.Reflection;

namespace CorvaEngine
{
    public sealed class SetupCoroutine
    {
        internal static int invokeMemberCalls;

        static object InvokeMember(object behaviour, string name, object variable)
        {
            ++invokeMemberCalls;
            object[] args = variable != null ? new object[] { variable } : null;
            return behaviour.GetType().InvokeMember(name, BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance
                | BindingFlags.Static | BindingFlags.InvokeMethod, null, behaviour, args, null, null, null);
        }

        static void InvokeStatic() {}
    }
}
