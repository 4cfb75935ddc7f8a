// Stand-in for the managed game-center platform and leaderboard: their callbacks record their
// name, arguments and managed thread, for the native delivery tests to read back.
using System;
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
        static void ClearFriends(int count) { Add("ClearFriends(" + count + ")" + Here()); }
        static void FriendsCallbackWrapper(int result) { Add("Friends(" + result + ")" + Here()); }
        static void SetUser(GcUserProfileData data, int index) { Add("SetUser(" + index + ":" + Profile(data) + ")" + Here()); }
        static void SetFriends(GcUserProfileData data, int index) { Add("SetFriends(" + index + ":" + Profile(data) + ")" + Here()); }
        static void SetUserImage(Texture2D image, int index) { Add("SetUserImage(" + index + ":" + Image(image) + ")" + Here()); }
        static void SetFriendImage(Texture2D image, int index) { Add("SetFriendImage(" + index + ":" + Image(image) + ")" + Here()); }

        static void ClearAchievementDescriptions(int count) { Add("ClearDescriptions(" + count + ")" + Here()); }
        static void SetAchievementDescription(GcAchievementDescriptionData data, int index)
        {
            Add("SetDescription(" + index + ":" + data.m_Identifier + "|" + data.m_Title + "|" + data.m_AchievedDescription +
                "|" + data.m_UnachievedDescription + "|" + data.m_Hidden + "|" + data.m_Points + "|" +
                (data.m_Image == null ? "null" : "image") + ")" + Here());
        }
        static void SetAchievementDescriptionImage(Texture2D image, int index)
        {
            Add("SetDescriptionImage(" + index + ":" + Image(image) + ")" + Here());
        }
        static void TriggerAchievementDescriptionCallback() { Add("TriggerDescriptions()" + Here()); }
        static void AchievementCallbackWrapper(GcAchievementData[] achievements)
        {
            string text = "";
            foreach (GcAchievementData a in achievements)
                text += (text.Length == 0 ? "" : ";") + a.m_Identifier + "|" + a.m_PercentCompleted + "|" + a.m_Completed +
                        "|" + a.m_Hidden + "|" + a.m_LastReportedDate;
            Add("Achievements(" + text + ")" + Here());
        }
        static void TriggerResetAchievementCallback(int result) { Add("Reset(" + result + ")" + Here()); }
        static void ScoreCallbackWrapper(int result) { Add("Score(" + result + ")" + Here()); }
        static void ScoreLoaderCallbackWrapper(GcScoreData[] scores) { Add("ScoreLoader(" + Scores(scores) + ")" + Here()); }
        static void LeaderboardCallbackWrapper(int result) { Add("Leaderboard(" + result + ")" + Here()); }

        internal static string Profile(GcUserProfileData data)
        {
            return (data.userName ?? "null") + "|" + (data.userID ?? "null") + "|" + data.isFriend + "|" + Image(data.image);
        }

        internal static string Image(Texture2D image)
        {
            return image == null ? "null" : "image";
        }

        internal static string Score(GcScoreData s)
        {
            return s.m_Category + "|" + s.m_PlayerID + "|" + s.m_Value + "|" + s.m_FormattedValue + "|" + s.m_Date + "|" + s.m_Rank;
        }

        internal static string Scores(GcScoreData[] scores)
        {
            string text = "";
            foreach (GcScoreData s in scores)
                text += (text.Length == 0 ? "" : ";") + Score(s);
            return text;
        }

        internal static void Record(string call) { Add(call); }
        internal static string ThreadTag() { return Here(); }
    }

    // The leaderboard object: its results arrive as instance calls, recorded like the static ones.
    public sealed class GcLeaderboard
    {
        IntPtr m_InternalLeaderboard = IntPtr.Zero;

        void SetScores(GcScoreData[] scores) { GameCenterPlatform.Record("SetScores(" + GameCenterPlatform.Scores(scores) + ")" + GameCenterPlatform.ThreadTag()); }
        void SetLocalScore(GcScoreData score) { GameCenterPlatform.Record("SetLocalScore(" + GameCenterPlatform.Score(score) + ")" + GameCenterPlatform.ThreadTag()); }
        void SetMaxRange(uint maxRange) { GameCenterPlatform.Record("SetMaxRange(" + maxRange + ")" + GameCenterPlatform.ThreadTag()); }
        void SetTitle(string title) { GameCenterPlatform.Record("SetTitle(" + (title ?? "null") + ")" + GameCenterPlatform.ThreadTag()); }

        bool HasRequest() { return m_InternalLeaderboard != IntPtr.Zero; }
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
