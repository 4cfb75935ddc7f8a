// A coroutine's yield that resumes it once the given scaled time has passed, never in the same
// frame. The engine finds the class by name and reads its one float field.
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WaitForSeconds
    {
        internal float m_Seconds;
        public WaitForSeconds(float seconds) { m_Seconds = seconds; }
    }
}
