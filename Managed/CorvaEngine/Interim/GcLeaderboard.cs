// Interim: a leaderboard request; its results arrive as instance calls, recorded like the platform's.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public sealed class GcLeaderboard
    {
        IntPtr m_InternalLeaderboard = IntPtr.Zero;

        [MethodImpl(MethodImplOptions.InternalCall)] internal extern void Internal_LoadScores(string category, int from, int count, int playerScope, int timeScope);
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern void Internal_LoadScoresWithUsers(string category, int timeScope, string[] userIds);
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern bool Loading();
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern void Dispose();

        void SetScores(GcScoreData[] scores) { GameCenterPlatform.Record("SetScores(" + GameCenterPlatform.Scores(scores) + ")" + GameCenterPlatform.ThreadTag()); }
        void SetLocalScore(GcScoreData score) { GameCenterPlatform.Record("SetLocalScore(" + GameCenterPlatform.Score(score) + ")" + GameCenterPlatform.ThreadTag()); }
        void SetMaxRange(uint maxRange) { GameCenterPlatform.Record("SetMaxRange(" + GameCenterPlatform.Text(maxRange) + ")" + GameCenterPlatform.ThreadTag()); }
        void SetTitle(string title) { GameCenterPlatform.Record("SetTitle(" + (title ?? "null") + ")" + GameCenterPlatform.ThreadTag()); }

        bool HasRequest() { return m_InternalLeaderboard != IntPtr.Zero; }
    }
}
