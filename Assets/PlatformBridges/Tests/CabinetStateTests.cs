// The cabinet bridge's table read from managed code by name, as the cabinet binding reads it: twelve
// 32-bit words, non-zero while held. The cabinet's letters reach the native decoder as SDL text
// through the shell's input router.
using System.Runtime.InteropServices;
using CorvaTests;

namespace PlatformBridgeTests
{
    [StructLayout(LayoutKind.Sequential)]
    public struct CabinetWords
    {
        public uint iCadeJoystickUp, iCadeJoystickRight, iCadeJoystickDown, iCadeJoystickLeft;
        public uint iCadeButtonA, iCadeButtonB, iCadeButtonC, iCadeButtonD;
        public uint iCadeButtonE, iCadeButtonF, iCadeButtonG, iCadeButtonH;
    }

    public static class CabinetStateTests
    {
        [DllImport("__Internal")] static extern void _iCadeSetActive(bool active);
        [DllImport("__Internal")] static extern void iCadeUpdateState(ref CabinetWords state);

        static CabinetWords Poll()
        {
            CabinetWords words = new CabinetWords();
            words.iCadeButtonH = 0xdeadbeef;
            iCadeUpdateState(ref words);
            return words;
        }

        static void Type(string letters)
        {
            Native.PushSDLText(letters);
            Native.RouteSDLEvents();
        }

        [CorvaTest]
        public static void TheTableIsTwelveWordsOfFortyEightBytes()
        {
            Assert.Equal(48, Marshal.SizeOf(typeof(CabinetWords)));
            Assert.Equal(44, (int)Marshal.OffsetOf(typeof(CabinetWords), "iCadeButtonH"));
        }

        [CorvaTest]
        public static void HeldInputsReadAsOneUntilReleased()
        {
            _iCadeSetActive(true);
            // Button A held (y), joystick left held (a), button H pressed and released (l, v).
            Type("yalv");
            CabinetWords held = Poll();
            Assert.Equal(1u, held.iCadeButtonA);
            Assert.Equal(1u, held.iCadeJoystickLeft);
            Assert.Equal(0u, held.iCadeButtonH);
            Assert.Equal(0u, held.iCadeJoystickUp + held.iCadeJoystickRight + held.iCadeJoystickDown +
                             held.iCadeButtonB + held.iCadeButtonC + held.iCadeButtonD + held.iCadeButtonE +
                             held.iCadeButtonF + held.iCadeButtonG);
            // Released: t for A, q for left.
            Type("tq");
            CabinetWords released = Poll();
            Assert.Equal(0u, released.iCadeButtonA);
            Assert.Equal(0u, released.iCadeJoystickLeft);
            // The last of the table, joystick down (x) and button G (o).
            Type("xo");
            CabinetWords last = Poll();
            Assert.Equal(1u, last.iCadeJoystickDown);
            Assert.Equal(1u, last.iCadeButtonG);
            Type("zg");
            _iCadeSetActive(false);
        }
    }
}
