// What the game network's callbacks recorded, and the managed ID of the calling thread.
using System.Threading;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public static class GameCenterProbe
    {
        static string TakeCalls() { return GameCenterPlatform.TakeRecord(); }

        static int CurrentThreadId() { return Thread.CurrentThread.ManagedThreadId; }
    }
}
