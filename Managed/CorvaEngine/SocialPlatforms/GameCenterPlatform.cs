// The social platform over the device's game network. All state is static: one stored callback per
// kind of request, which the native side answers by calling the wrappers below by name (from the
// network's completion handlers, attached, or from the player loop's queue, one a frame); a
// delivered result leaves its callback stored. Loads that need the player signed in answer at once
// when they are not, with false or an empty array of the concrete type, and start nothing.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using CorvaEngine.SocialPlatforms;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public sealed partial class GameCenterPlatform : ISocialPlatform
    {
        static Action<bool> s_AuthenticateCallback;
        static Action<bool> s_FriendsCallback;
        static Action<IAchievementDescription[]> s_AchievementDescriptionLoaderCallback;
        static Action<IAchievement[]> s_AchievementLoaderCallback;
        static Action<bool> s_ProgressCallback;
        static Action<bool> s_ScoreCallback;
        static Action<IScore[]> s_ScoreLoaderCallback;
        static Action<bool> s_LeaderboardCallback;
        static Action<IUserProfile[]> s_UsersCallback;
        static AchievementDescription[] s_adCache;
        static UserProfile[] s_friends;
        static UserProfile[] s_users;
        static Action<bool> s_ResetAchievements;
        static LocalUser m_LocalUser;
        static List<GcLeaderboard> m_GcBoards;

        const string kNotAuthenticated = "Not authenticated: the local player has to authenticate first";
        const string kNoDescriptions = "No achievement descriptions returned";
        const string kNoAchievements = "No achievements returned";

        static GameCenterPlatform()
        {
            s_adCache = new AchievementDescription[0];
            s_friends = new UserProfile[0];
            s_users = new UserProfile[0];
            m_GcBoards = new List<GcLeaderboard>();
        }

        // What the test variant of the assembly notes of each call the native side makes; nothing
        // in the product, where the calls below compile away.
        static partial void Traced(string method, object argument, int index);

        public ILocalUser localUser
        {
            get
            {
                if (m_LocalUser == null)
                    m_LocalUser = new LocalUser();
                if (Internal_Authenticated() && m_LocalUser.id == SocialText.kUnknownUserID)
                    RefreshLocalUser();
                return m_LocalUser;
            }
        }

        void ISocialPlatform.LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new UserProfile[0]);
                return;
            }
            s_UsersCallback = callback;
            Internal_LoadUsers(userIDs);
        }

        void ISocialPlatform.ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_ProgressCallback = callback;
            Internal_ReportProgress(id, progress);
        }

        void ISocialPlatform.LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new AchievementDescription[0]);
                return;
            }
            s_AchievementDescriptionLoaderCallback = callback;
            Internal_LoadAchievementDescriptions();
        }

        void ISocialPlatform.LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new Achievement[0]);
                return;
            }
            s_AchievementLoaderCallback = callback;
            Internal_LoadAchievements();
        }

        IAchievement ISocialPlatform.CreateAchievement() { return new Achievement(); }

        void ISocialPlatform.ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_ScoreCallback = callback;
            Internal_ReportScore(score, board);
        }

        void ISocialPlatform.LoadScores(string category, Action<IScore[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new Score[0]);
                return;
            }
            s_ScoreLoaderCallback = callback;
            Internal_LoadScores(category);
        }

        ILeaderboard ISocialPlatform.CreateLeaderboard() { return new Leaderboard(); }

        void ISocialPlatform.ShowAchievementsUI() { Internal_ShowAchievementsUI(); }

        void ISocialPlatform.ShowLeaderboardUI() { Internal_ShowLeaderboardUI(); }

        void ISocialPlatform.Authenticate(ILocalUser user, Action<bool> callback)
        {
            s_AuthenticateCallback = callback;
            Internal_Authenticate();
        }

        void ISocialPlatform.LoadFriends(ILocalUser user, Action<bool> callback)
        {
            s_FriendsCallback = callback;
            Internal_LoadFriends();
        }

        // A board's earlier requests that have finished are disposed of here: the newest request
        // is the one GetLoading answers from.
        void ISocialPlatform.LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_LeaderboardCallback = callback;
            Leaderboard genericBoard = (Leaderboard)board;
            for (int i = m_GcBoards.Count - 1; i >= 0; --i)
            {
                GcLeaderboard earlier = m_GcBoards[i];
                if (earlier.Contains(genericBoard) && !earlier.Loading())
                {
                    earlier.Dispose();
                    m_GcBoards.RemoveAt(i);
                }
            }
            GcLeaderboard request = new GcLeaderboard(genericBoard);
            m_GcBoards.Add(request);
            string[] filter = genericBoard.GetUserFilter();
            if (filter != null && filter.Length > 0)
                request.Internal_LoadScoresWithUsers(board.id, (int)board.timeScope, filter);
            else
                request.Internal_LoadScores(board.id, board.range.from, board.range.count, (int)board.userScope,
                                            (int)board.timeScope);
        }

        bool ISocialPlatform.GetLoading(ILeaderboard board)
        {
            if (!VerifyAuthentication())
                return false;
            for (int i = m_GcBoards.Count - 1; i >= 0; --i)
            {
                GcLeaderboard request = m_GcBoards[i];
                if (request.Contains((Leaderboard)board))
                    return request.Loading();
            }
            return false;
        }

        public static void ResetAllAchievements(Action<bool> callback)
        {
            s_ResetAchievements = callback;
            Internal_ResetAllAchievements();
        }

        public static void ShowDefaultAchievementBanner(bool value) { Internal_ShowDefaultAchievementBanner(value); }

        public static void ShowSpecificLeaderboardUI(string leaderboardID, TimeScope timeScope)
        {
            Internal_ShowSpecificLeaderboardUI(leaderboardID, (int)timeScope);
        }

        bool VerifyAuthentication()
        {
            if (!localUser.authenticated)
            {
                Debug.Log(kNotAuthenticated);
                return false;
            }
            return true;
        }

        static void RefreshLocalUser()
        {
            m_LocalUser.SetAuthenticated(Internal_Authenticated());
            m_LocalUser.SetUserName(Internal_UserName());
            m_LocalUser.SetUserID(Internal_UserID());
            m_LocalUser.SetUnderage(Internal_Underage());
            m_LocalUser.SetImage(Internal_UserImage());
        }

        // The methods the native side calls by name.

        // The local user is made here when no script has read it yet, so the callback is called.
        static void AuthenticateCallbackWrapper(int result)
        {
            Traced("Authenticate", result, 0);
            if (s_AuthenticateCallback == null)
                return;
            if (m_LocalUser == null)
                m_LocalUser = new LocalUser();
            RefreshLocalUser();
            s_AuthenticateCallback(result == 1);
        }

        static void ClearFriends(int size)
        {
            Traced("ClearFriends", size, 0);
            ResizeProfileArray(ref s_friends, size);
        }

        static void SetFriends(GcUserProfileData data, int number)
        {
            Traced("SetFriends", data, number);
            data.PutInArray(ref s_friends, number);
        }

        static void SetFriendImage(Texture2D texture, int number)
        {
            Traced("SetFriendImage", texture, number);
            SetProfileImage(ref s_friends, texture, number);
        }

        static void TriggerFriendsCallbackWrapper(int result)
        {
            Traced("TriggerFriends", result, 0);
            if (s_friends != null && m_LocalUser != null)
                m_LocalUser.SetFriendProfiles(s_friends);
            if (s_FriendsCallback != null)
                s_FriendsCallback(result == 1);
        }

        static void ClearUsers(int size)
        {
            Traced("ClearUsers", size, 0);
            ResizeProfileArray(ref s_users, size);
        }

        static void SetUser(GcUserProfileData data, int number)
        {
            Traced("SetUser", data, number);
            data.PutInArray(ref s_users, number);
        }

        static void SetUserImage(Texture2D texture, int number)
        {
            Traced("SetUserImage", texture, number);
            SetProfileImage(ref s_users, texture, number);
        }

        static void TriggerUsersCallbackWrapper()
        {
            Traced("TriggerUsers", null, 0);
            if (s_UsersCallback != null)
                s_UsersCallback(s_users);
        }

        static void ClearAchievementDescriptions(int size)
        {
            Traced("ClearDescriptions", size, 0);
            if (s_adCache == null || s_adCache.Length != size)
                s_adCache = new AchievementDescription[size];
        }

        static void SetAchievementDescription(GcAchievementDescriptionData data, int number)
        {
            Traced("SetDescription", data, number);
            s_adCache[number] = data.ToAchievementDescription();
        }

        static void SetAchievementDescriptionImage(Texture2D texture, int number)
        {
            Traced("SetDescriptionImage", texture, number);
            if (s_adCache != null && number >= 0 && number < s_adCache.Length && s_adCache[number] != null)
                s_adCache[number].SetImage(texture);
            else
                Debug.Log("Achievement description image " + SocialText.Of(number) + " is outside the " +
                          SocialText.Of(s_adCache == null ? 0 : s_adCache.Length) + " descriptions loaded");
        }

        static void TriggerAchievementDescriptionCallback()
        {
            Traced("TriggerDescriptions", null, 0);
            if (s_AchievementDescriptionLoaderCallback == null || s_adCache == null)
                return;
            if (s_adCache.Length == 0)
                Debug.Log(kNoDescriptions);
            s_AchievementDescriptionLoaderCallback(s_adCache);
        }

        static void AchievementCallbackWrapper(GcAchievementData[] result)
        {
            Traced("Achievements", result, 0);
            if (s_AchievementLoaderCallback == null)
                return;
            if (result.Length == 0)
                Debug.Log(kNoAchievements);
            Achievement[] achievements = new Achievement[result.Length];
            for (int i = 0; i < result.Length; ++i)
                achievements[i] = result[i].ToAchievement();
            s_AchievementLoaderCallback(achievements);
        }

        static void ProgressCallbackWrapper(bool success)
        {
            Traced("Progress", success, 0);
            if (s_ProgressCallback != null)
                s_ProgressCallback(success);
        }

        static void ScoreCallbackWrapper(bool success)
        {
            Traced("Score", success, 0);
            if (s_ScoreCallback != null)
                s_ScoreCallback(success);
        }

        static void ScoreLoaderCallbackWrapper(GcScoreData[] result)
        {
            Traced("ScoreLoader", result, 0);
            if (s_ScoreLoaderCallback == null)
                return;
            Score[] scores = new Score[result.Length];
            for (int i = 0; i < result.Length; ++i)
                scores[i] = result[i].ToScore();
            s_ScoreLoaderCallback(scores);
        }

        static void LeaderboardCallbackWrapper(bool success)
        {
            Traced("Leaderboard", success, 0);
            if (s_LeaderboardCallback != null)
                s_LeaderboardCallback(success);
        }

        static void TriggerResetAchievementCallback(bool result)
        {
            Traced("Reset", result, 0);
            if (s_ResetAchievements != null)
                s_ResetAchievements(result);
        }

        static void ResizeProfileArray(ref UserProfile[] array, int size)
        {
            if (array == null || array.Length != size)
                array = new UserProfile[size];
        }

        static void SetProfileImage(ref UserProfile[] array, Texture2D texture, int number)
        {
            if (array != null && number >= 0 && number < array.Length && array[number] != null)
                array[number].SetImage(texture);
            else
            {
                Debug.Log("Profile image " + SocialText.Of(number) + " has no player to go to");
                Debug.Log("The players loaded: " + SocialText.Of(array == null ? 0 : array.Length));
            }
        }

        // The shell's game-network calls.
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_Authenticate();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern bool Internal_Authenticated();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern string Internal_UserName();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern string Internal_UserID();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern bool Internal_Underage();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern Texture2D Internal_UserImage();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_LoadFriends();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_LoadAchievementDescriptions();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_LoadAchievements();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ReportProgress(string id, double progress);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ReportScore(long score, string category);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_LoadScores(string category);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ShowAchievementsUI();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ShowLeaderboardUI();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_LoadUsers(string[] userIds);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ResetAllAchievements();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ShowDefaultAchievementBanner(bool value);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ShowSpecificLeaderboardUI(string leaderboardID, int timeScope);
    }
}
