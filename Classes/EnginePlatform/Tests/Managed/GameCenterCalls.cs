// The internal calls of GameCenterPlatform and GcLeaderboard as the engine assembly declares them,
// in an assembly of the test's own (the calls are the shell's, registered by the application, not by
// the engine's bindings), with static entries a native test can invoke. Callbacks still go to the
// engine assembly's GameCenterPlatform.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public static class GameCenterPlatform
    {
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_Authenticate();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool Internal_Authenticated();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_UserName();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_UserID();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool Internal_Underage();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern object Internal_UserImage();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_LoadFriends();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_LoadUsers(string[] userIds);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_LoadAchievementDescriptions();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_LoadAchievements();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_ReportProgress(string id, double progress);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_ResetAllAchievements();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_ShowDefaultAchievementBanner(bool value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_ShowAchievementsUI();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_ReportScore(long score, string category);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_LoadScores(string category);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_ShowLeaderboardUI();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_ShowSpecificLeaderboardUI(string category, int timeScope);

        static void Authenticate() { Internal_Authenticate(); }
        static string Player()
        {
            return Internal_UserName() + "|" + Internal_UserID() + "|" + (Internal_Authenticated() ? 1 : 0) + "|" +
                   (Internal_Underage() ? 1 : 0) + "|" + (Internal_UserImage() != null ? "image" : "null");
        }
        static void LoadUsers(bool nullArray)
        {
            Internal_LoadUsers(nullArray ? null : new string[] { null, "G:2" });
        }
        static void ReportProgress(bool nullId, double progress) { Internal_ReportProgress(nullId ? null : "first.win", progress); }
        static void ReportScore(long score, bool nullCategory) { Internal_ReportScore(score, nullCategory ? null : "best"); }
    }

    public sealed class GcLeaderboard
    {
        IntPtr m_InternalLeaderboard = IntPtr.Zero;

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_LoadScores(string category, int from, int count, int playerScope, int timeScope);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_LoadScoresWithUsers(string category, int timeScope, string[] userIds);
        [MethodImpl(MethodImplOptions.InternalCall)] extern bool Loading();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Dispose();

        bool HasRequest() { return m_InternalLeaderboard != IntPtr.Zero; }
    }
}
