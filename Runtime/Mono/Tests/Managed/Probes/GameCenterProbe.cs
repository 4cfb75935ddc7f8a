// What the game network's callbacks recorded, the managed ID of the calling thread, and the
// platform's calls into the shell with the arguments the native tests choose.
using System.Threading;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public static class GameCenterProbe
    {
        static string TakeCalls() { return GameCenterPlatform.TakeRecord(); }

        static int CurrentThreadId() { return Thread.CurrentThread.ManagedThreadId; }

        static void Authenticate() { GameCenterPlatform.Internal_Authenticate(); }

        static string Player()
        {
            return GameCenterPlatform.Internal_UserName() + "|" + GameCenterPlatform.Internal_UserID() + "|" +
                   (GameCenterPlatform.Internal_Authenticated() ? 1 : 0) + "|" +
                   (GameCenterPlatform.Internal_Underage() ? 1 : 0) + "|" +
                   (GameCenterPlatform.Internal_UserImage() != null ? "image" : "null");
        }

        static void LoadUsers(bool nullArray)
        {
            GameCenterPlatform.Internal_LoadUsers(nullArray ? null : new string[] { null, "G:2" });
        }

        static void ReportProgress(bool nullId, double progress)
        {
            GameCenterPlatform.Internal_ReportProgress(nullId ? null : "first.win", progress);
        }

        static void ReportScore(long score, bool nullCategory)
        {
            GameCenterPlatform.Internal_ReportScore(score, nullCategory ? null : "best");
        }
    }
}
