// Which part of a leaderboard to load, and what the last load gave: the scores, the local
// player's own score, the board's title and how many ranks it has.
using CorvaEngine.SocialPlatforms;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public class Leaderboard : ILeaderboard
    {
        // Filled by the platform; no script getter, only the platform reads it.
#pragma warning disable 414
        IScore m_LocalUserScore;
#pragma warning restore 414
        IScore[] m_Scores;
        string m_Title;
        string[] m_UserIDs;
        string m_Id;
        bool m_Loading;
        uint m_MaxRange;
        UserScope m_UserScope;
        Range m_Range;
        TimeScope m_TimeScope;

        // Ranks 1 to 10 of the all-time board, for everyone.
        public Leaderboard()
        {
            m_Id = SocialText.kUnnamedLeaderboard;
            m_Range = new Range(1, 10);
            m_UserScope = UserScope.Global;
            m_TimeScope = TimeScope.AllTime;
            m_Loading = false;
            m_LocalUserScore = new Score(SocialText.kUnnamedLeaderboard, 0);
            m_MaxRange = 0;
            m_Scores = new Score[0];
            m_Title = SocialText.kUnnamedLeaderboard;
            m_UserIDs = new string[0];
        }

        public void SetLocalUserScore(IScore score) { m_LocalUserScore = score; }
        public void SetMaxRange(uint maxRange) { m_MaxRange = maxRange; }
        public void SetScores(IScore[] scores) { m_Scores = scores; }
        public void SetTitle(string title) { m_Title = title; }
        public string[] GetUserFilter() { return m_UserIDs; }

        public string id { get { return m_Id; } set { m_Id = value; } }
        public UserScope userScope { get { return m_UserScope; } set { m_UserScope = value; } }
        public Range range { get { return m_Range; } set { m_Range = value; } }
        public TimeScope timeScope { get { return m_TimeScope; } set { m_TimeScope = value; } }

        public override string ToString()
        {
            return "Board: " + m_Id + ", title: " + m_Title + ", loading: " + SocialText.Of(m_Loading) +
                   ", ranks from: " + SocialText.Of(m_Range.from) + ", count: " + SocialText.Of(m_Range.count) +
                   ", ranks on the board: " + SocialText.Of(m_MaxRange) + ", scores: " + SocialText.Of(m_Scores.Length) +
                   ", players: " + m_UserScope.ToString() + ", period: " + m_TimeScope.ToString() +
                   ", filtered players: " + SocialText.Of(m_UserIDs.Length);
        }
    }
}
