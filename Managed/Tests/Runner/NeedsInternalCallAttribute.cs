// Marks a test that needs the real native side of an internal call ("Namespace.Class::Method"):
// while the call is listed as pending the test is skipped with the call and its owner; a name no
// assembly declares fails the test, so that a misspelt mark cannot skip it for ever.
using System;

namespace CorvaTests
{
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true, Inherited = false)]
    public sealed class NeedsInternalCallAttribute : Attribute
    {
        public readonly string Name;

        public NeedsInternalCallAttribute(string name)
        {
            Name = name;
        }
    }
}
