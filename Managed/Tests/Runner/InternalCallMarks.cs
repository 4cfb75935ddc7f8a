// The NeedsInternalCall marks of a test against the pending list: the first listed mark skips
// the test, a mark naming a call that neither the engine assembly nor the test's own assembly
// declares fails it.
using System;
using System.Reflection;
using System.Runtime.CompilerServices;

namespace CorvaTests
{
    static class InternalCallMarks
    {
        public enum Verdict { Run, Skip, Fail }

        // "Namespace.Class::Method" declared as an internal call in the assembly.
        static bool Declares(Assembly assembly, string name)
        {
            int split = name.IndexOf("::", StringComparison.Ordinal);
            if (split <= 0 || split + 2 >= name.Length)
                return false;
            Type type = assembly.GetType(name.Substring(0, split).Replace('/', '+'), false);
            if (type == null)
                return false;
            string method = name.Substring(split + 2);
            const BindingFlags all = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static |
                                     BindingFlags.Instance | BindingFlags.DeclaredOnly;
            foreach (MethodInfo candidate in type.GetMethods(all))
            {
                if (candidate.Name == method &&
                    (candidate.GetMethodImplementationFlags() & MethodImplAttributes.InternalCall) != 0)
                    return true;
            }
            return false;
        }

        public static Verdict Check(MethodInfo test, Assembly engine, out string why)
        {
            why = null;
            object[] marks = test.GetCustomAttributes(typeof(NeedsInternalCallAttribute), false);
            Verdict verdict = Verdict.Run;
            foreach (NeedsInternalCallAttribute mark in marks)
            {
                if (!Declares(engine, mark.Name) && !Declares(test.DeclaringType.Assembly, mark.Name))
                {
                    why = "marked as needing " + mark.Name + ", which no assembly declares as an internal call";
                    return Verdict.Fail;
                }
                string owner = Native.PendingOwner(mark.Name);
                if (owner != null && verdict == Verdict.Run)
                {
                    why = "needs " + mark.Name + ", pending (owner " + owner + ")";
                    verdict = Verdict.Skip;
                }
            }
            return verdict;
        }
    }
}
