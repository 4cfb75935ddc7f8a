// What a failed check throws: the runner reports its message as the test's failure.
using System;

namespace CorvaTests
{
    public sealed class AssertionFailure : Exception
    {
        public AssertionFailure(string message) : base(message)
        {
        }
    }
}
