// A coroutine's yield that resumes it at the end of the frame, after rendering.
namespace CorvaEngine
{
    public sealed class WaitForEndOfFrame
    {
    }
}
