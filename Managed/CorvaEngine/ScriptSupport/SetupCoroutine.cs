// The engine's way into script methods it cannot call directly (an argument it has no conversion
// for, a name from outside): reflection on the target's type, public and private methods alike.
// Nothing is caught: a missing method or an unfit argument reaches the engine, which logs it.
using System;
using System.Reflection;

namespace CorvaEngine
{
    public static class SetupCoroutine
    {
        // Instance | Public | NonPublic | InvokeMethod.
        const BindingFlags kMemberFlags = (BindingFlags)308;
        // Static | Public | NonPublic | InvokeMethod.
        const BindingFlags kStaticFlags = (BindingFlags)312;

        static object[] Arguments(object argument)
        {
            return argument != null ? new object[] { argument } : null;
        }

        // With a null argument the method without parameters, else the one taking that argument.
        public static object InvokeMember(object behaviour, string name, object variable)
        {
            return behaviour.GetType().InvokeMember(name, kMemberFlags, null, behaviour, Arguments(variable), null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            return klass.InvokeMember(name, kStaticFlags, null, null, Arguments(variable), null, null, null);
        }
    }
}
