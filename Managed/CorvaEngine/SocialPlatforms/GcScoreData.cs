// A score as the game network hands it over, its 64-bit value in two 32-bit words (native
// mirror: GcScoreData of Classes/EnginePlatform/GameCenterRecords.h, whose 64-bit value the two
// words overlay, low word first).
using System.Runtime.InteropServices;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string m_Category;
        public int m_ValueLow;
        public int m_ValueHigh;
        // Whole seconds since 1970-01-01 00:00:00.
        public int m_Date;
        public string m_FormattedValue;
        public string m_PlayerID;
        public int m_Rank;

        // The low word is unsigned: a value split by the native side joins back unchanged.
        internal long value { get { return ((long)m_ValueHigh << 32) + (uint)m_ValueLow; } }

        public Score ToScore()
        {
            return new Score(m_Category, value, m_PlayerID, SocialText.FromEpochSeconds(m_Date), m_FormattedValue, m_Rank);
        }
    }
}
