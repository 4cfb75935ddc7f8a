// What the tests of the two TMS34010 sessions (Trovel, Brixom) share besides GameSessionFixture: waits
// on the program's frame counter (the RAM long at byte 0) read through the machine's memory-block
// entry point.
using System.Collections;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public static class Tms34010SessionFixture
    {
        public delegate void MemoryRead(byte[] output, int address, int length);

        // The program's schedule repeats every 128 frames of its counter.
        public const int Period = 128;
        const int kCounterAddress = 0;

        public static int Counter(MemoryRead read)
        {
            byte[] b = new byte[4];
            read(b, kCounterAddress, 4);
            return b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24;
        }

        public static int ReadByte(MemoryRead read, int address)
        {
            byte[] b = new byte[1];
            read(b, address, 1);
            return b[0];
        }

        // Engine frames until the program's counter has moved by `frames` from `from`.
        public static IEnumerator UntilCounter(MemoryRead read, int from, int frames)
        {
            for (int wait = 0; wait < 10 * frames && Counter(read) - from < frames; ++wait)
                yield return null;
        }

        // Engine frames until the counter's phase is `phase`.
        public static IEnumerator UntilPhase(MemoryRead read, int phase)
        {
            for (int wait = 0; wait < 20 * Period && (Counter(read) & (Period - 1)) != phase; ++wait)
                yield return null;
        }
    }
}
