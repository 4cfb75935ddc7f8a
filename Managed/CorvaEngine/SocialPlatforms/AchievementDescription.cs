// What an achievement is, with its image once the platform has it.
using CorvaEngine.SocialPlatforms;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public class AchievementDescription : IAchievementDescription
    {
        string m_Title;
        // Set by the platform when the network sends it; no script getter.
#pragma warning disable 414
        Texture2D m_Image;
#pragma warning restore 414
        string m_AchievedDescription;
        string m_UnachievedDescription;
        string m_Id;
        bool m_Hidden;
        int m_Points;

        public AchievementDescription(string id, string title, Texture2D image, string achievedDescription,
                                      string unachievedDescription, bool hidden, int points)
        {
            m_Id = id;
            m_Title = title;
            m_Image = image;
            m_AchievedDescription = achievedDescription;
            m_UnachievedDescription = unachievedDescription;
            m_Hidden = hidden;
            m_Points = points;
        }

        public void SetImage(Texture2D image) { m_Image = image; }

        public string id { get { return m_Id; } set { m_Id = value; } }
        public string title { get { return m_Title; } }
        public string achievedDescription { get { return m_AchievedDescription; } }
        public string unachievedDescription { get { return m_UnachievedDescription; } }
        public bool hidden { get { return m_Hidden; } }
        public int points { get { return m_Points; } }

        public override string ToString()
        {
            const string s = SocialText.kSeparator;
            return m_Id + s + m_Title + s + m_AchievedDescription + s + m_UnachievedDescription + s +
                   SocialText.Of(m_Points) + s + SocialText.Of(m_Hidden);
        }
    }
}
