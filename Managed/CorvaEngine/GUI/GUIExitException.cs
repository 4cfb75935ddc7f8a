// Raised by GUIUtility.ExitGUI to leave a GUI pass at once; the engine ends such a pass silently.
using System;

namespace CorvaEngine
{
    public sealed class GUIExitException : Exception
    {
    }
}
