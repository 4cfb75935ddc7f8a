// A test that ends the process with status 0 before the runner's closing line, as native code it
// calls might: the run must not count as passed.
using System.Runtime.InteropServices;

namespace CorvaTests.SelfTest
{
    public static class EndsEarly
    {
        [DllImport("libc", EntryPoint = "exit")]
        static extern void Exit(int status);

        [CorvaTest]
        public static void EndsTheProcessWithStatusZero()
        {
            Exit(0);
        }
    }
}
