// One leaderboard score request of the game network: the native side keeps its request in the
// handle (which only native code sets and clears) and calls the four setters below by name as the
// scores arrive, filling the board.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public sealed partial class GcLeaderboard
    {
        // Only native code reads and writes it.
#pragma warning disable 169, 649
        IntPtr m_InternalLeaderboard;
#pragma warning restore 169, 649
        Leaderboard m_GenericLeaderboard;

        internal GcLeaderboard(Leaderboard board)
        {
            m_GenericLeaderboard = board;
        }

        ~GcLeaderboard() { Dispose(); }

        internal bool Contains(Leaderboard board) { return (object)m_GenericLeaderboard == board; }

        // What the test variant of the assembly notes of each call the native side makes.
        static partial void Traced(string method, object argument);

        void SetScores(GcScoreData[] scoreDatas)
        {
            Traced("SetScores", scoreDatas);
            if (m_GenericLeaderboard == null)
                return;
            Score[] scores = new Score[scoreDatas.Length];
            for (int i = 0; i < scoreDatas.Length; ++i)
                scores[i] = scoreDatas[i].ToScore();
            m_GenericLeaderboard.SetScores(scores);
        }

        void SetLocalScore(GcScoreData scoreData)
        {
            Traced("SetLocalScore", scoreData);
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetLocalUserScore(scoreData.ToScore());
        }

        void SetMaxRange(uint maxRange)
        {
            Traced("SetMaxRange", maxRange);
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetMaxRange(maxRange);
        }

        void SetTitle(string title)
        {
            Traced("SetTitle", title);
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetTitle(title);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] internal extern void Internal_LoadScores(string category, int from, int count, int playerScope, int timeScope);
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern void Internal_LoadScoresWithUsers(string category, int timeScope, string[] userIDs);
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern bool Loading();
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern void Dispose();
    }
}
