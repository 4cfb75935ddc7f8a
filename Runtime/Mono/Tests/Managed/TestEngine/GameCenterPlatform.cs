// Stand-in for the managed game-center platform: its callbacks record their name, argument and
// managed thread, for the native delivery tests to read back.
using System.Runtime.InteropServices;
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

    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        public int isFriend;
        public Texture2D image;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementDescriptionData
    {
        public string m_Identifier;
        public string m_Title;
        public Texture2D m_Image;
        public string m_AchievedDescription;
        public string m_UnachievedDescription;
        public int m_Hidden;
        public int m_Points;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementData
    {
        public string m_Identifier;
        public double m_PercentCompleted;
        public int m_Completed;
        public int m_Hidden;
        public int m_LastReportedDate;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string m_Category;
        public long m_Value;
        public int m_Date;
        public string m_FormattedValue;
        public string m_PlayerID;
        public int m_Rank;
    }
}
