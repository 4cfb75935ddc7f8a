// One marked method of a test assembly and how to call it.
using System;
using System.Reflection;

namespace CorvaTests
{
    sealed class TestCase
    {
        public readonly MethodInfo Method;
        public readonly string Name;

        public TestCase(MethodInfo method)
        {
            Method = method;
            Name = method.DeclaringType.FullName + "." + method.Name;
        }

        // Why the method cannot be a test; null when it can.
        public string Unusable()
        {
            if (Method.GetParameters().Length != 0)
                return "a test takes no parameters";
            if (Method.ContainsGenericParameters)
                return "a test is not generic";
            if (!Method.IsStatic && Method.DeclaringType.GetConstructor(Type.EmptyTypes) == null)
                return "an instance test needs a constructor without parameters";
            return null;
        }

        // Runs the method; an enumerator it returns is the rest of the test.
        public object Invoke()
        {
            object target = Method.IsStatic ? null : Activator.CreateInstance(Method.DeclaringType);
            try
            {
                return Method.Invoke(target, null);
            }
            catch (TargetInvocationException wrapped)
            {
                if (wrapped.InnerException == null)
                    throw;
                // The test's own exception, with the trace it was thrown with.
                System.Runtime.ExceptionServices.ExceptionDispatchInfo.Capture(wrapped.InnerException).Throw();
                throw;
            }
        }
    }
}
