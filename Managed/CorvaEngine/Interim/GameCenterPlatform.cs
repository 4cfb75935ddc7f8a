// Interim: the game network's managed end. Its callbacks, which the shell calls from the
// network's completion handlers or the player loop, record their name, arguments and managed thread.
using System;
using System.Globalization;
using System.Runtime.CompilerServices;
using System.Threading;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public sealed class GameCenterPlatform
    {
        // The shell's game-network calls.
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_Authenticate();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern bool Internal_Authenticated();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern string Internal_UserName();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern string Internal_UserID();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern bool Internal_Underage();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern object Internal_UserImage();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_LoadFriends();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_LoadUsers(string[] userIds);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_LoadAchievementDescriptions();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_LoadAchievements();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ReportProgress(string id, double progress);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ResetAllAchievements();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ShowDefaultAchievementBanner(bool value);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ShowAchievementsUI();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ReportScore(long score, string category);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_LoadScores(string category);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ShowLeaderboardUI();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ShowSpecificLeaderboardUI(string category, int timeScope);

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
        internal static string Text(IFormattable value)
        {
            return value.ToString(null, CultureInfo.InvariantCulture);
        }

        internal static string ThreadTag()
        {
            return "@" + Text(Thread.CurrentThread.ManagedThreadId);
        }

        static void AuthenticateCallbackWrapper(int result) { Record("Authenticate(" + Text(result) + ")" + ThreadTag()); }
        static void TriggerUsersCallbackWrapper() { Record("TriggerUsers()" + ThreadTag()); }
        static void TriggerFriendsCallbackWrapper(int result) { Record("TriggerFriends(" + Text(result) + ")" + ThreadTag()); }
        static void ProgressCallbackWrapper(int result) { Record("Progress(" + Text(result) + ")" + ThreadTag()); }
        static void ClearUsers(int count) { Record("ClearUsers(" + Text(count) + ")" + ThreadTag()); }
        static void ClearFriends(int count) { Record("ClearFriends(" + Text(count) + ")" + ThreadTag()); }
        static void SetUser(GcUserProfileData data, int index) { Record("SetUser(" + Text(index) + ":" + Profile(data) + ")" + ThreadTag()); }
        static void SetFriends(GcUserProfileData data, int index) { Record("SetFriends(" + Text(index) + ":" + Profile(data) + ")" + ThreadTag()); }
        static void SetUserImage(Texture2D image, int index) { Record("SetUserImage(" + Text(index) + ":" + Image(image) + ")" + ThreadTag()); }
        static void SetFriendImage(Texture2D image, int index) { Record("SetFriendImage(" + Text(index) + ":" + Image(image) + ")" + ThreadTag()); }

        static void ClearAchievementDescriptions(int count) { Record("ClearDescriptions(" + Text(count) + ")" + ThreadTag()); }
        static void SetAchievementDescription(GcAchievementDescriptionData data, int index)
        {
            Record("SetDescription(" + Text(index) + ":" + data.m_Identifier + "|" + data.m_Title + "|" + data.m_AchievedDescription +
                   "|" + data.m_UnachievedDescription + "|" + Text(data.m_Hidden) + "|" + Text(data.m_Points) + "|" +
                   (data.m_Image == null ? "null" : "image") + ")" + ThreadTag());
        }
        static void SetAchievementDescriptionImage(Texture2D image, int index)
        {
            Record("SetDescriptionImage(" + Text(index) + ":" + Image(image) + ")" + ThreadTag());
        }
        static void TriggerAchievementDescriptionCallback() { Record("TriggerDescriptions()" + ThreadTag()); }
        static void AchievementCallbackWrapper(GcAchievementData[] achievements)
        {
            string text = "";
            foreach (GcAchievementData a in achievements)
                text += (text.Length == 0 ? "" : ";") + a.m_Identifier + "|" + Text(a.m_PercentCompleted) + "|" + Text(a.m_Completed) +
                        "|" + Text(a.m_Hidden) + "|" + Text(a.m_LastReportedDate);
            Record("Achievements(" + text + ")" + ThreadTag());
        }
        static void TriggerResetAchievementCallback(int result) { Record("Reset(" + Text(result) + ")" + ThreadTag()); }
        static void ScoreCallbackWrapper(int result) { Record("Score(" + Text(result) + ")" + ThreadTag()); }
        static void ScoreLoaderCallbackWrapper(GcScoreData[] scores) { Record("ScoreLoader(" + Scores(scores) + ")" + ThreadTag()); }
        static void LeaderboardCallbackWrapper(int result) { Record("Leaderboard(" + Text(result) + ")" + ThreadTag()); }

        static string Profile(GcUserProfileData data)
        {
            return (data.userName ?? "null") + "|" + (data.userID ?? "null") + "|" + Text(data.isFriend) + "|" + Image(data.image);
        }

        static string Image(Texture2D image)
        {
            return image == null ? "null" : "image";
        }

        internal static string Score(GcScoreData s)
        {
            return s.m_Category + "|" + s.m_PlayerID + "|" + Text(s.value) + "|" + s.m_FormattedValue + "|" + Text(s.m_Date) + "|" + Text(s.m_Rank);
        }

        internal static string Scores(GcScoreData[] scores)
        {
            string text = "";
            foreach (GcScoreData s in scores)
                text += (text.Length == 0 ? "" : ";") + Score(s);
            return text;
        }
    }
}
