// How often the handler of exceptions no script caught is subscribed to the domain's event, read
// from the event's delegate field that the runtime itself invokes.
using System;
using System.Reflection;

namespace CorvaEngine
{
    public static class UnhandledExceptionProbe
    {
        public static int Registrations()
        {
            FieldInfo field = typeof(AppDomain).GetField("UnhandledException", BindingFlags.Instance | BindingFlags.NonPublic);
            Delegate handlers = field == null ? null : (Delegate)field.GetValue(AppDomain.CurrentDomain);
            if (handlers == null)
                return 0;
            int count = 0;
            foreach (Delegate handler in handlers.GetInvocationList())
                if (handler.Method.DeclaringType == typeof(UnhandledExceptionHandler))
                    ++count;
            return count;
        }
    }
}
