// Interim: an achievement's description as the game network hands it over.
using System.Runtime.InteropServices;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementDescriptionData
    {
        public string m_Identifier;
        public string m_Title;
        public Texture2D m_Image;
        public string m_AchievedDescription;
        public string m_UnachievedDescription;
        public int m_Hidden;
        public int m_Points;
    }
}
