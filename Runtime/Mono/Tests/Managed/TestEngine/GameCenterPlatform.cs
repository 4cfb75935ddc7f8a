// Stand-in for the managed game-center platform: its callbacks record their name, argument and
// managed thread, for the native delivery tests to read back.
using System.Threading;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public sealed partial class GameCenterPlatform
    {
        static string calls = "";
        static readonly object guard = new object();

        static void Add(string call)
        {
            lock (guard)
            {
                calls = calls.Length == 0 ? call : calls + "," + call;
            }
        }

        static string Here()
        {
            return "@" + Thread.CurrentThread.ManagedThreadId;
        }

        static string TakeCalls()
        {
            lock (guard)
            {
                string taken = calls;
                calls = "";
                return taken;
            }
        }

        static int CurrentThreadId()
        {
            return Thread.CurrentThread.ManagedThreadId;
        }

        static void AuthenticateCallbackWrapper(int result) { Add("Authenticate(" + result + ")" + Here()); }
        static void TriggerUsersCallbackWrapper() { Add("TriggerUsers()" + Here()); }
        static void TriggerFriendsCallbackWrapper(int result) { Add("TriggerFriends(" + result + ")" + Here()); }
        static void ProgressCallbackWrapper(int result) { Add("Progress(" + result + ")" + Here()); }
        static void ClearUsers(int count) { Add("ClearUsers(" + count + ")" + Here()); }
    }
}
