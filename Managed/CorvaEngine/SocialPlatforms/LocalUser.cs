// The player signed in on this device, with their friends once loaded.
using CorvaEngine.SocialPlatforms;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public class LocalUser : UserProfile, ILocalUser
    {
        // Filled by the platform; no script getter, only the platform reads it.
#pragma warning disable 414
        IUserProfile[] m_Friends;
#pragma warning restore 414
        bool m_Authenticated;
        // Filled by the platform; no script getter, only the platform reads it.
#pragma warning disable 414
        bool m_Underage;
#pragma warning restore 414

        public LocalUser()
        {
            m_Friends = new UserProfile[0];
            m_Authenticated = false;
            m_Underage = false;
        }

        public void SetFriendProfiles(IUserProfile[] friends) { m_Friends = friends; }
        public void SetAuthenticated(bool value) { m_Authenticated = value; }
        public void SetUnderage(bool value) { m_Underage = value; }

        public bool authenticated { get { return m_Authenticated; } }
    }
}
