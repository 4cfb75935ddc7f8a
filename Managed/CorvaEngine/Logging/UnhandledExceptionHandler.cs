// The process's handler of exceptions no script caught. The host calls RegisterUECatcher once the
// managed assemblies are loaded; it may call it again on a later load into the same domain, so
// registering takes a previous registration off first and the handler runs once per exception.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public static class UnhandledExceptionHandler
    {
        const string UnhandledTitle = "Unhandled Exception: ";
        const string InnerTitle = "Inner Exception: ";

        public static void RegisterUECatcher()
        {
            AppDomain.CurrentDomain.UnhandledException -= HandleUnhandledException;
            AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
        }

        // The log comes first: off the main thread the runtime ends the process as soon as the
        // handlers return, whatever they do, and on the main thread the native handler ends it.
        static void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            Exception exception = args.ExceptionObject as Exception;
            if (exception != null)
                PrintException(UnhandledTitle, exception);
            NativeUnhandledExceptionHandler();
        }

        static void PrintException(string title, Exception e)
        {
            Debug.LogError(title + e.ToString());
            if (e.InnerException != null)
                PrintException(InnerTitle, e.InnerException);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void NativeUnhandledExceptionHandler();
    }
}
