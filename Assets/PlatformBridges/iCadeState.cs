// The cabinet's twelve inputs, true while held, in iCadeButton order. It crosses to the native reader
// by copy-in/copy-out as twelve 32-bit words (48 bytes): 1 or 0 on the way in, any non-zero word
// true on the way back.
using System.Runtime.InteropServices;

[StructLayout(LayoutKind.Sequential)]
public struct iCadeState
{
    public const int InputCount = 12;

    [MarshalAs(UnmanagedType.Bool)] public bool JoystickUp;
    [MarshalAs(UnmanagedType.Bool)] public bool JoystickRight;
    [MarshalAs(UnmanagedType.Bool)] public bool JoystickDown;
    [MarshalAs(UnmanagedType.Bool)] public bool JoystickLeft;
    [MarshalAs(UnmanagedType.Bool)] public bool ButtonA;
    [MarshalAs(UnmanagedType.Bool)] public bool ButtonB;
    [MarshalAs(UnmanagedType.Bool)] public bool ButtonC;
    [MarshalAs(UnmanagedType.Bool)] public bool ButtonD;
    [MarshalAs(UnmanagedType.Bool)] public bool ButtonE;
    [MarshalAs(UnmanagedType.Bool)] public bool ButtonF;
    [MarshalAs(UnmanagedType.Bool)] public bool ButtonG;
    [MarshalAs(UnmanagedType.Bool)] public bool ButtonH;

    // The flag of input 0-11; the callers check the range.
    public bool this[int input]
    {
        get
        {
            switch (input)
            {
                case 0: return JoystickUp;
                case 1: return JoystickRight;
                case 2: return JoystickDown;
                case 3: return JoystickLeft;
                case 4: return ButtonA;
                case 5: return ButtonB;
                case 6: return ButtonC;
                case 7: return ButtonD;
                case 8: return ButtonE;
                case 9: return ButtonF;
                case 10: return ButtonG;
                default: return ButtonH;
            }
        }
        set
        {
            switch (input)
            {
                case 0: JoystickUp = value; break;
                case 1: JoystickRight = value; break;
                case 2: JoystickDown = value; break;
                case 3: JoystickLeft = value; break;
                case 4: ButtonA = value; break;
                case 5: ButtonB = value; break;
                case 6: ButtonC = value; break;
                case 7: ButtonD = value; break;
                case 8: ButtonE = value; break;
                case 9: ButtonF = value; break;
                case 10: ButtonG = value; break;
                default: ButtonH = value; break;
            }
        }
    }

    public override string ToString()
    {
        return string.Format(System.Globalization.CultureInfo.InvariantCulture,
            "iCadeState(up {0}, right {1}, down {2}, left {3}, A {4}, B {5}, C {6}, D {7}, E {8}, F {9}, G {10}, H {11})",
            JoystickUp, JoystickRight, JoystickDown, JoystickLeft, ButtonA, ButtonB, ButtonC, ButtonD,
            ButtonE, ButtonF, ButtonG, ButtonH);
    }
}
