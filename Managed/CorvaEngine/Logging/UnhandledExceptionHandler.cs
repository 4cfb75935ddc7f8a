// The process's handler of exceptions no script caught. The host calls RegisterUECatcher once the
// managed assemblies are loaded.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public static class UnhandledExceptionHandler
    {
        // How often the host asked to register: it must ask exactly once.
        internal static int registrations;

        static void RegisterUECatcher()
        {
            ++registrations;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void NativeUnhandledExceptionHandler();
    }
}
