// A machine's refusal reaches the engine's log in the host of the scripts, naming the entry point.
using System;
using System.Runtime.InteropServices;
using CorvaTests;
using VantrelTests;

namespace PlatformBridgeTests
{
    public static class EmulationLogTests
    {
        [DllImport("__Internal")]
        static extern int Ostrak_InitProgram(byte[] data, int length);

        [CorvaTest]
        public static void AMachinesRefusalIsAnEngineLogLineNamingTheEntryPoint()
        {
            LogWatch log = new LogWatch();
            Assert.Equal(0, Ostrak_InitProgram(null, 0), "refused");
            bool found = false;
            foreach (string line in log.Lines)
                found |= line.IndexOf("Ostrak_InitProgram", StringComparison.Ordinal) >= 0;
            Assert.True(found, "logged: " + string.Join(" | ", log.Lines.ToArray()));
        }
    }
}
