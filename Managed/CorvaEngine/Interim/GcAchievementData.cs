// Interim: a player's progress on an achievement as the game network hands it over.
using System.Runtime.InteropServices;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementData
    {
        public string m_Identifier;
        public double m_PercentCompleted;
        public int m_Completed;
        public int m_Hidden;
        public int m_LastReportedDate;
    }
}
