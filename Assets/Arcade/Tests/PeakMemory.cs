// The process's peak memory for the hostile-input tests of the managed readers: the kernel's
// high-water mark of resident memory, reset before the reader runs and read after, so that a reader
// that allocates what an input claims shows as growth far past the cap.
using System;
using System.Globalization;
using System.IO;
using CorvaTests;

namespace ArcadeTests
{
    public static class PeakMemory
    {
        // Resets the high-water mark to what the process holds now; answers that.
        public static long Reset()
        {
            GC.Collect();
            File.WriteAllText("/proc/self/clear_refs", "5");
            return Peak();
        }

        public static long Peak()
        {
            foreach (string line in File.ReadAllLines("/proc/self/status"))
                if (line.StartsWith("VmHWM:", StringComparison.Ordinal))
                    return long.Parse(line.Substring(6).Trim().Split(' ')[0], CultureInfo.InvariantCulture) * 1024;
            Assert.True(false, "the process's status gives its peak resident memory");
            return 0;
        }
    }
}
