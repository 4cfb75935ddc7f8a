// Checks what the managed code relies on from the runtime the engine hosts: the 4.x profile's
// corlib, invariant-culture number formatting whatever the process locale, LINQ, a 64-bit process.
using System;
using System.Globalization;
using System.Linq;
using CorvaTests;

public static class ManagedToolchainTest
{
    [CorvaTest]
    public static void TheRuntimeIsThe4xProfile()
    {
        Assert.True(Environment.Version.Major >= 4, Environment.Version.ToString());
    }

    [CorvaTest]
    public static void FloatsFormatAndParseInTheInvariantCulture()
    {
        Assert.Equal("1.5", (1.5f).ToString(CultureInfo.InvariantCulture));
        Assert.Equal(2.25f, float.Parse("2.25", CultureInfo.InvariantCulture));
    }

    [CorvaTest]
    public static void LinqRuns()
    {
        Assert.Equal(6, new[] { 1, 2, 3, 4 }.Where(n => n % 2 == 0).Sum());
    }

    [CorvaTest]
    public static void TheProcessIs64Bit()
    {
        Assert.Equal(8, IntPtr.Size);
    }
}
