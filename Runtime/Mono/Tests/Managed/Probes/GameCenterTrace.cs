// The test variant's record of every call the native side makes into the game-network platform
// and its leaderboard requests: name, arguments and managed thread, read by GameCenterProbe.
using System;
using System.Globalization;
using System.Text;
using System.Threading;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public sealed partial class GameCenterPlatform
    {
        static string calls = "";
        static readonly object guard = new object();

        internal static void Record(string call)
        {
            lock (guard)
            {
                calls = calls.Length == 0 ? call : calls + "," + call;
            }
        }

        internal static string TakeRecord()
        {
            lock (guard)
            {
                string taken = calls;
                calls = "";
                return taken;
            }
        }

        // Numbers in records are written the same whatever the culture.
        internal static string Text(IFormattable value) { return value.ToString(null, CultureInfo.InvariantCulture); }
        internal static string Text(bool value) { return value ? "1" : "0"; }
        internal static string ThreadTag() { return "@" + Text(Thread.CurrentThread.ManagedThreadId); }
        static string Image(Texture2D image) { return image == null ? "null" : "image"; }

        static string Profile(GcUserProfileData data)
        {
            return (data.userName ?? "null") + "|" + (data.userID ?? "null") + "|" + Text(data.isFriend) + "|" + Image(data.image);
        }

        internal static string Score(GcScoreData s)
        {
            return s.m_Category + "|" + s.m_PlayerID + "|" + Text(s.value) + "|" + s.m_FormattedValue + "|" + Text(s.m_Date) + "|" + Text(s.m_Rank);
        }

        internal static string Scores(GcScoreData[] scores)
        {
            StringBuilder text = new StringBuilder();
            foreach (GcScoreData s in scores)
                text.Append(text.Length == 0 ? "" : ";").Append(Score(s));
            return text.ToString();
        }

        static string Arguments(string method, object argument, int index)
        {
            if (method.EndsWith("Image", StringComparison.Ordinal))
                return Text(index) + ":" + Image(argument as Texture2D);
            if (argument == null)
                return "";
            if (argument is bool)
                return Text((bool)argument);
            if (argument is int)
                return Text((int)argument);
            if (argument is GcUserProfileData)
                return Text(index) + ":" + Profile((GcUserProfileData)argument);
            if (argument is GcAchievementDescriptionData)
            {
                GcAchievementDescriptionData d = (GcAchievementDescriptionData)argument;
                return Text(index) + ":" + d.m_Identifier + "|" + d.m_Title + "|" + d.m_AchievedDescription + "|" +
                       d.m_UnachievedDescription + "|" + Text(d.m_Hidden) + "|" + Text(d.m_Points) + "|" +
                       (d.m_Image == null ? "null" : "image");
            }
            if (argument is GcAchievementData[])
            {
                StringBuilder text = new StringBuilder();
                foreach (GcAchievementData a in (GcAchievementData[])argument)
                    text.Append(text.Length == 0 ? "" : ";").Append(a.m_Identifier + "|" + Text(a.m_PercentCompleted) + "|" +
                                                                    Text(a.m_Completed) + "|" + Text(a.m_Hidden) + "|" +
                                                                    Text(a.m_LastReportedDate));
                return text.ToString();
            }
            if (argument is GcScoreData[])
                return Scores((GcScoreData[])argument);
            return argument.ToString();
        }

        // Back to the state of a fresh process: no callbacks, no local user, no requests.
        internal static void ResetForTests()
        {
            s_AuthenticateCallback = null;
            s_FriendsCallback = null;
            s_AchievementDescriptionLoaderCallback = null;
            s_AchievementLoaderCallback = null;
            s_ProgressCallback = null;
            s_ScoreCallback = null;
            s_ScoreLoaderCallback = null;
            s_LeaderboardCallback = null;
            s_UsersCallback = null;
            s_ResetAchievements = null;
            s_adCache = new AchievementDescription[0];
            s_friends = new UserProfile[0];
            s_users = new UserProfile[0];
            m_LocalUser = null;
            foreach (GcLeaderboard request in m_GcBoards)
                request.Dispose();
            m_GcBoards.Clear();
        }

        internal static int RequestCount() { return m_GcBoards.Count; }

        static partial void Traced(string method, object argument, int index)
        {
            Record(method + "(" + Arguments(method, argument, index) + ")" + ThreadTag());
        }
    }

    public sealed partial class GcLeaderboard
    {
        // A request for a fresh board, as the platform makes one for a script's board.
        static GcLeaderboard NewRequest() { return new GcLeaderboard(new Leaderboard()); }

        bool HasRequest() { return m_InternalLeaderboard != IntPtr.Zero; }

        static partial void Traced(string method, object argument)
        {
            string text;
            if (argument is GcScoreData[])
                text = GameCenterPlatform.Scores((GcScoreData[])argument);
            else if (argument is GcScoreData)
                text = GameCenterPlatform.Score((GcScoreData)argument);
            else if (argument is uint)
                text = GameCenterPlatform.Text((uint)argument);
            else
                text = argument == null ? "null" : argument.ToString();
            GameCenterPlatform.Record(method + "(" + text + ")" + GameCenterPlatform.ThreadTag());
        }
    }
}
