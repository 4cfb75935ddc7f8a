// A player's progress on one achievement, as the platform fills it.
using System;
using CorvaEngine.SocialPlatforms;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public class Achievement : IAchievement
    {
        string m_Id;
        bool m_Completed;
        bool m_Hidden;
        DateTime m_LastReportedDate;
        double m_PercentCompleted;

        public Achievement() : this(SocialText.kUnnamedAchievement, 0.0) {}

        public Achievement(string id, double percentCompleted)
            : this(id, percentCompleted, false, false, DateTime.MinValue) {}

        public Achievement(string id, double percentCompleted, bool completed, bool hidden, DateTime lastReportedDate)
        {
            m_Id = id;
            m_PercentCompleted = percentCompleted;
            m_Completed = completed;
            m_Hidden = hidden;
            m_LastReportedDate = lastReportedDate;
        }

        public string id { get { return m_Id; } set { m_Id = value; } }
        public double percentCompleted { get { return m_PercentCompleted; } set { m_PercentCompleted = value; } }
        public bool completed { get { return m_Completed; } }
        public bool hidden { get { return m_Hidden; } }
        public DateTime lastReportedDate { get { return m_LastReportedDate; } }

        public override string ToString()
        {
            const string s = SocialText.kSeparator;
            return m_Id + s + SocialText.Of(m_PercentCompleted) + s + SocialText.Of(m_Completed) + s +
                   SocialText.Of(m_Hidden) + s + SocialText.Of(m_LastReportedDate);
        }
    }
}
