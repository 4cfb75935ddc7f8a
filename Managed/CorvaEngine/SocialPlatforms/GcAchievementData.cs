// A player's progress on an achievement as the game network hands it over (native mirror:
// GcAchievementData of Classes/EnginePlatform/GameCenterRecords.h).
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
        // Whole seconds since 1970-01-01 00:00:00.
        public int m_LastReportedDate;

        public Achievement ToAchievement()
        {
            return new Achievement(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                   SocialText.FromEpochSeconds(m_LastReportedDate));
        }
    }
}
