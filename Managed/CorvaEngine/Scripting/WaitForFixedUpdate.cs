// A coroutine's yield that resumes it after the next fixed step.
namespace CorvaEngine
{
    public sealed class WaitForFixedUpdate
    {
    }
}
