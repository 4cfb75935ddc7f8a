// A player on the game network, as the platform fills it.
using CorvaEngine.SocialPlatforms;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public class UserProfile : IUserProfile
    {
        protected string m_UserName;
        protected string m_ID;
        protected Texture2D m_Image;
        protected bool m_IsFriend;
        protected UserState m_State;

        public UserProfile()
        {
            m_UserName = SocialText.kUnknownUserName;
            m_ID = SocialText.kUnknownUserID;
            m_IsFriend = false;
            m_State = UserState.Unknown;
            m_Image = new Texture2D(32, 32);
        }

        public UserProfile(string name, string id, bool friend, UserState state, Texture2D image)
        {
            m_UserName = name;
            m_ID = id;
            m_IsFriend = friend;
            m_State = state;
            m_Image = image;
        }

        public void SetUserName(string name) { m_UserName = name; }
        public void SetUserID(string id) { m_ID = id; }
        public void SetImage(Texture2D image) { m_Image = image; }

        public string userName { get { return m_UserName; } }
        public string id { get { return m_ID; } }
        public bool isFriend { get { return m_IsFriend; } }
        public UserState state { get { return m_State; } }

        public override string ToString()
        {
            const string s = SocialText.kSeparator;
            return m_ID + s + m_UserName + s + SocialText.Of(m_IsFriend) + s + m_State.ToString();
        }
    }
}
