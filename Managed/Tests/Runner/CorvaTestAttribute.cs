// Marks a managed test: a method without parameters, static or on a class with a constructor
// without parameters, returning nothing or an enumerator whose yields ask for frames.
using System;

namespace CorvaTests
{
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = false, Inherited = false)]
    public sealed class CorvaTestAttribute : Attribute
    {
    }
}
