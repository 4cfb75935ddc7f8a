// One player's score on one leaderboard, with its rank and the network's text of it.
using System;
using CorvaEngine.SocialPlatforms;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public class Score : IScore
    {
        // The network's text of the value: kept for the platform, no script getter.
#pragma warning disable 414
        string m_FormattedValue;
#pragma warning restore 414
        string m_UserID;
        string m_LeaderboardID;
        DateTime m_Date;
        int m_Rank;
        long m_Value;

        public Score(string leaderboardID, long value)
            : this(leaderboardID, value, SocialText.kUnknownUserID, DateTime.Now, "", -1) {}

        public Score(string leaderboardID, long value, string userID, DateTime date, string formattedValue, int rank)
        {
            m_LeaderboardID = leaderboardID;
            m_Value = value;
            m_UserID = userID;
            m_Date = date;
            m_FormattedValue = formattedValue;
            m_Rank = rank;
        }

        public string leaderboardID { get { return m_LeaderboardID; } set { m_LeaderboardID = value; } }
        public long value { get { return m_Value; } set { m_Value = value; } }

        public override string ToString()
        {
            return "Rank: " + SocialText.Of(m_Rank) + ", value: " + SocialText.Of(m_Value) + ", leaderboard: " +
                   m_LeaderboardID + ", user: " + m_UserID + ", date: " + SocialText.Of(m_Date);
        }
    }
}
