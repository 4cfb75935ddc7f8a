// A coroutine's yield that resumes it once the given scaled time has passed.
namespace CorvaEngine
{
    public sealed class WaitForSeconds
    {
        internal float m_Seconds;
        public WaitForSeconds(float seconds) { m_Seconds = seconds; }
    }
}
