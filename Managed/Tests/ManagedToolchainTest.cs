// Checks what the managed code relies on from the runtime: the 4.x profile's corlib,
// invariant-culture number formatting whatever the process locale, and LINQ.
using System;
using System.Globalization;
using System.Linq;

public static class ManagedToolchainTest
{
    static int s_Passed;
    static int s_Failed;

    static void Check(string name, bool condition)
    {
        if (condition)
        {
            s_Passed++;
        }
        else
        {
            s_Failed++;
            Console.WriteLine("FAILED: " + name);
        }
    }

    public static int Main()
    {
        Check("runtime is the 4.x profile", Environment.Version.Major >= 4);
        Check("invariant float text", (1.5f).ToString(CultureInfo.InvariantCulture) == "1.5");
        Check("invariant float parse", float.Parse("2.25", CultureInfo.InvariantCulture) == 2.25f);
        Check("linq sum", new[] { 1, 2, 3, 4 }.Where(n => n % 2 == 0).Sum() == 6);
        Check("64-bit process", IntPtr.Size == 8);
        Console.WriteLine(s_Passed + " passed, " + s_Failed + " failed");
        return s_Failed == 0 ? 0 : 1;
    }
}
